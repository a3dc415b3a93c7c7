// Material replacement: what the text becomes, the checks and the question before it, and that
// the person's file survives every failure byte for byte.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "common/TextWriter.h"
#include "smdtools/SmdMaterialReplace.h"
#include "smdtools/SmdReplaceAll.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

std::string Replaced(const std::string& text, const std::string& oldText,
                     const std::string& newText, size_t block = TextModeSource::kDefaultBlock) {
  TextModeSource source(text, block);
  std::string out;
  TextWriter writer(&out);
  Result<uint64_t> copied = CopyReplacing(source, oldText, newText, writer);
  EXPECT_TRUE(copied.ok());
  return out;
}

struct TextCase {
  const char* label;
  std::string text, oldText, newText, expected;
};

const TextCase kTextCases[] = {
    {"metal and metal_grate both change", "metal\nmetal_grate\n", "metal", "wood",
     "wood\r\nwood_grate\r\n"},
    {"everywhere, not only material lines", "0 \"gun_metal\" -1\nmetal\n", "metal", "wood",
     "0 \"gun_wood\" -1\r\nwood\r\n"},
    {"left to right without overlapping", "aaaaa\n", "aa", "b", "bba\r\n"},
    {"a longer name grows the text", "skin\n", "skin", "skin_dirty", "skin_dirty\r\n"},
    {"line feeds come back with carriage returns", "a\nb\n\nc", "x", "y", "a\r\nb\r\n\r\nc"},
    {"carriage return pairs are kept, a lone one stays alone", "a\r\nb\rc\r\n", "b", "B",
     "a\r\nB\rc\r\n"},
    {"case matters", "Metal metal\n", "metal", "wood", "Metal wood\r\n"},
    {"an occurrence at the very end", "skin metal", "metal", "wood", "skin wood"},
};

TEST(SmdReplaceText, Cases) {
  for (const TextCase& c : kTextCases)
    EXPECT_EQ(Replaced(c.text, c.oldText, c.newText), c.expected) << c.label;
}

// Occurrences cut by the edge of a read, and carriage returns split from their line feeds.
TEST(SmdReplaceText, BlockEdgesDoNotChangeTheResult) {
  const std::string text = "metal\r\nmetal_grate\r\nxmetametalmetal\r\n\r\rmetal";
  const std::string whole = Replaced(text, "metal", "wood");
  EXPECT_EQ(whole, "wood\r\nwood_grate\r\nxmetawoodwood\r\n\r\rwood");
  for (size_t block = 1; block <= 12; ++block)
    EXPECT_EQ(Replaced(text, "metal", "wood", block), whole) << block;
}

class ReplaceFile : public testing::Test {
 protected:
  ReplaceAllOutcome Run(const std::string& path, const std::string& oldText,
                        const std::string& newText) {
    return ReplaceAll({path, oldText, newText, "kilnworks", true}, prompts);
  }
  size_t FilesInFolder(const fs::path& folder) const {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  }

  test::TempDir dir;
  test::RecordingPrompts prompts;
};

TEST_F(ReplaceFile, AsksFirstThenRewritesWithCrLf) {
  const std::string path = dir.Write("ref.smd", "triangles\nmetal\nmetal_grate\nend\n");
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Replaced);
  EXPECT_EQ(test::ReadFile(path), "triangles\r\nwood\r\nwood_grate\r\nend\r\n");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Replace \"metal\" with \"wood\" in \r\n\"" + path + "\" ?");
  EXPECT_EQ(prompts.prompts[0].title, "Replace Material");
  EXPECT_EQ(prompts.prompts[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(FilesInFolder(dir.path()), 1u);  // no temporary file left behind
}

TEST_F(ReplaceFile, CancelLeavesTheFileByteForByte) {
  const std::string original = "triangles\nmetal\r\nmetal\n";
  const std::string path = dir.Write("ref.smd", original);
  prompts.answers.push_back(PromptAnswer::Cancel);
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Cancelled);
  EXPECT_EQ(test::ReadFile(path), original);
}

TEST_F(ReplaceFile, RefusesMissingPieces) {
  const std::string path = dir.Write("ref.smd", "metal\n");
  struct Row {
    std::string path, oldText, newText, message;
  } rows[] = {{"", "metal", "wood", "No Reference SMD File Specified"},
              {path, "", "wood", "No Old Material Specified"},
              {path, "metal", "", "No New Material Specified"}};
  for (const Row& row : rows) {
    prompts.prompts.clear();
    EXPECT_EQ(Run(row.path, row.oldText, row.newText), ReplaceAllOutcome::Refused);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].text, row.message);
    EXPECT_EQ(prompts.prompts[0].title, "SMD ERROR");
    EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
  }
  EXPECT_EQ(test::ReadFile(path), "metal\n");
}

TEST_F(ReplaceFile, ReportsAFileThatCannotBeRead) {
  const std::string path = dir.File("missing.smd");
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Failed);
  EXPECT_EQ(prompts.Texts().back(), "Unable to read" + path);
  EXPECT_EQ(prompts.prompts.back().title, "SMD ERROR");
}

TEST_F(ReplaceFile, ReportsAnEmptyFileUnderTheApplicationName) {
  const std::string path = dir.Write("empty.smd", "");
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Failed);
  EXPECT_EQ(prompts.Texts().back(), "Bad size for SMD file " + path);
  EXPECT_EQ(prompts.prompts.back().title, "kilnworks");
  EXPECT_EQ(prompts.prompts.back().buttons, PromptButtons::Ok);
  EXPECT_EQ(test::ReadFile(path), "");
}

// The write stops part-way: the file size limit of the process cuts the temporary file.
// This bites as root too, where folder permissions do not.
TEST_F(ReplaceFile, AWriteThatFailsPartWayLeavesTheOriginal) {
  std::string original;
  for (int i = 0; i < 40000; ++i) original += "metal\n0 0 0 0 0 0 0 0 0\n";
  const std::string path = dir.Write("big.smd", original);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 256 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  ReplaceAllOutcome outcome = Run(path, "metal", "wood");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(outcome, ReplaceAllOutcome::Failed);
  EXPECT_TRUE(test::ReadFile(path) == original);
  EXPECT_EQ(FilesInFolder(dir.path()), 1u);
  const std::string message = prompts.Texts().back();
  EXPECT_EQ(message.rfind("Unable to write" + path + "\r\n", 0), 0u) << message;
  EXPECT_GT(message.size(), ("Unable to write" + path + "\r\n").size()) << "says what failed";
}

TEST_F(ReplaceFile, AReadOnlyFolderLeavesTheOriginal) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop writes";
  const std::string path = dir.Write("ro/ref.smd", "metal\n");
  fs::permissions(dir.File("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  ReplaceAllOutcome outcome = Run(path, "metal", "wood");
  fs::permissions(dir.File("ro"), fs::perms::owner_all);
  EXPECT_EQ(outcome, ReplaceAllOutcome::Failed);
  EXPECT_EQ(test::ReadFile(path), "metal\n");
  EXPECT_EQ(prompts.Texts().back().rfind("Unable to write" + path + "\r\n", 0), 0u);
}

// The folder would let a new file be renamed over it, but the file itself is read-only: it is
// refused like a file that cannot be opened for writing, and stays as it was.
TEST_F(ReplaceFile, AReadOnlyFileIsNotRewritten) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop writes";
  const std::string path = dir.Write("ref.smd", "metal\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  ReplaceAllOutcome outcome = Run(path, "metal", "wood");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(outcome, ReplaceAllOutcome::Failed);
  EXPECT_EQ(test::ReadFile(path), "metal\n");
  EXPECT_EQ(FilesInFolder(dir.path()), 1u);
  EXPECT_EQ(prompts.Texts().back().rfind("Unable to write" + path + "\r\n", 0), 0u);
}

// The rewrite makes a new file: it keeps the old one's permissions, and a link stays a link.
TEST_F(ReplaceFile, KeepsPermissionsAndLinks) {
  const std::string target = dir.Write("real.smd", "metal\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = dir.File("link.smd");
  fs::create_symlink(target, link);
  EXPECT_EQ(Run(link, "metal", "wood"), ReplaceAllOutcome::Replaced);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadFile(target), "wood\r\n");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReplaceFile, WithoutAskingForTheCommandLine) {
  const std::string path = dir.Write("ref.smd", "metal\n");
  EXPECT_EQ(ReplaceAll({path, "metal", "wood", "kilnworks", false}, prompts),
            ReplaceAllOutcome::Replaced);
  EXPECT_TRUE(prompts.prompts.empty());
  EXPECT_EQ(test::ReadFile(path), "wood\r\n");
}

}  // namespace
}  // namespace kw
