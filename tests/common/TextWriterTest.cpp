#include "common/TextWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "support/TempDir.h"

namespace kw {
namespace {

TEST(TextWriter, StoresEveryLineFeedAsCrLf) {
  std::string memory;
  TextWriter writer(&memory);
  writer << "a\nb"
         << "\n\n";
  writer.WriteRaw("raw\n");
  EXPECT_EQ(memory, "a\r\nb\r\n\r\nraw\n");
  // The count is taken after conversion: 3 + 3 + 2 bytes for the converted lines and 4 for the raw
  // one make 12.
  EXPECT_EQ(writer.BytesWritten(), memory.size());
}

TEST(TextWriter, WritesLargeFilesThroughTheBuffer) {
  test::TempDir dir;
  auto writer = TextWriter::Create(dir.File("big.smd"));
  ASSERT_TRUE(writer.ok()) << writer.error();
  std::string line(1000, 'x');
  for (int i = 0; i < 300; ++i) (*writer)->Write(line + "\n");
  ASSERT_TRUE((*writer)->Close().ok());
  // Each line has 1000 letters and two bytes for CRLF, so 300 lines make 300600 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir.File("big.smd")), 300u * 1002u);
}

TEST(TextWriter, AtomicWriterLeavesTheOriginalUntilClose) {
  test::TempDir dir;
  std::string path = dir.Write("model.smd", "original");
  {
    auto writer = TextWriter::Create(path);
    ASSERT_TRUE(writer.ok());
    (*writer)->Write("replacement\n");
    EXPECT_EQ(test::ReadFile(path), "original");
    // Destroyed without Close(): as if the job failed part-way.
  }
  EXPECT_EQ(test::ReadFile(path), "original");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
  EXPECT_EQ(test::ReadFile(path), "new");
}

TEST(TextWriter, TheReplacementKeepsTheModeOfTheFileItReplaces) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX mode bits; Windows files keep none";
#endif
  test::TempDir dir;
  const std::string path = dir.Write("model.qc", "old");
  namespace fs = std::filesystem;
  for (fs::perms mode : {fs::perms(0640), fs::perms(0604), fs::perms(0755)}) {
    fs::permissions(path, mode);
    auto writer = TextWriter::Create(path);
    ASSERT_TRUE(writer.ok()) << writer.error();
    (*writer)->Write("new\n");
    ASSERT_TRUE((*writer)->Close().ok());
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(test::ReadFile(path), "new\r\n");
  }
}

TEST(StaleTemporaries, OnlyThoseOfProcessesThatAreGoneAreRemoved) {
#ifdef _WIN32
  GTEST_SKIP() << "a process that is surely gone is made with fork(), POSIX only";
#else
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  test::TempDir dir;
  const std::string dead = "hollowcast.qc.kwtmp" + std::to_string(gone) + "_3";
  const std::string live = "body.smd.kwtmp" + std::to_string(getpid()) + "_1";
  for (const std::string& name :
       {dead, live, std::string("notes.kwtmp"), "walk.smd.kwtmp" + std::to_string(gone) + "_x"})
    dir.Write(name, "x");
  EXPECT_EQ(RemoveStaleTemporaries(dir.str()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File(dead)));
  EXPECT_TRUE(std::filesystem::exists(dir.File(live)));
  EXPECT_TRUE(std::filesystem::exists(dir.File("notes.kwtmp")));
#endif
}

TEST(TextWriter, ReportsAFolderThatCannotBeWritten) {
  auto writer = TextWriter::Create("/nonexistent-folder/x/y.qc");
  ASSERT_FALSE(writer.ok());
  EXPECT_NE(writer.error().find("y.qc"), std::string::npos);
  EXPECT_EQ(writer.kind(), ErrorKind::Io);
  // The reason travels unchanged through the writer that wraps the file.
  Status whole = WriteFileAtomically("/nonexistent-folder/x/y.qc", "text");
  EXPECT_EQ(whole.kind(), ErrorKind::Io);
  EXPECT_EQ(whole.error(), writer.error());
}

// A device, FIFO or folder under the name is no file to replace: renaming over /dev/zero would put
// a file where the device was (for a user allowed to write /dev).
TEST(ReplacingFile, RefusesWhatIsNoRegularFileAndLeavesItAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs, /dev and links are POSIX facilities";
#else
  test::TempDir dir;
  const std::string fifo = dir.File("pipe.qc");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = dir.File("link.qc");
  std::filesystem::create_symlink(dir.File("target.qc"), link);
  const struct {
    std::string path;
    bool refused;
  } cases[] = {{"/dev/zero", true}, {"/dev/null", true}, {fifo, true},
               {dir.str(), true},   {link, false},       {dir.File("new.qc"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Result<ReplacingFile> file = ReplacingFile::Create(c.path);
    EXPECT_EQ(!file, c.refused);
    if (file) {
      EXPECT_TRUE(file->Commit(true).ok());
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
  EXPECT_TRUE(std::filesystem::is_regular_file(link) && !std::filesystem::is_symlink(link));
  EXPECT_FALSE(std::filesystem::exists(dir.File("target.qc")));  // the link was replaced
#endif
}

TEST(ReadWholeFile, AMissingFileIsNotFoundAndAFolderUnreadable) {
  test::TempDir dir;
  Result<std::string> missing = ReadWholeFile(dir.File("missing.txt"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.kind(), ErrorKind::NotFound);
  EXPECT_EQ(missing.error(), "Unable to open " + dir.File("missing.txt"));
  Result<std::string> folder = ReadWholeFile(dir.str());
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.kind(), ErrorKind::Unreadable);
  Result<std::string> text = ReadWholeFile(dir.Write("a.txt", "abc"));
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "abc");
}

}  // namespace
}  // namespace kw
