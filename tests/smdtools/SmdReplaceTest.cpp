// Material replacement: what the text becomes, the checks and the question before it, and that
// the person's file survives every failure byte for byte.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "common/TextWriter.h"
#include "smdtools/SmdMaterialReplace.h"
#include "smdtools/SmdReplaceAll.h"
#include "smdtools/SmdSummary.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Tests the rename at two levels. Rename() feeds text from memory through CopyRenamingMaterial and
// returns the new bytes with the number of renamed lines; the ReplaceFile fixture runs ReplaceAll
// on real files and records its prompts. Both rest on the layout of a triangles block, where a
// material line and three vertex lines form a group of four, so a line's place in the group
// decides whether it is a material. File tests also count the folder's entries, since a leftover
// temporary would make a second one.
const std::string kVertex = "0 0.0 0.0 0.0 0.0 0.0 1.0 0.5 0.5";

// The three vertex lines that complete one triangle, so the line after them is again a material
// line. The line end can be chosen to build files with mixed ends.
std::string Vertices(const std::string& lineEnd = "\n") {
  return kVertex + lineEnd + kVertex + lineEnd + kVertex + lineEnd;
}

struct Renamed {
  std::string bytes;
  uint64_t lines = 0;
};

Renamed Rename(const std::string& text, const std::string& oldText, const std::string& newText,
               size_t block = BlockSource::kDefaultBlock) {
  BlockSource source(text, block);
  StringSink out;
  Result<uint64_t> copied = CopyRenamingMaterial(source, oldText, newText, out);
  EXPECT_TRUE(copied.ok());
  return {out.bytes(), copied.ok() ? *copied : 0};
}

struct TextCase {
  const char* label;
  std::string text, oldText, newText, expected;
  uint64_t lines;
};

// In the last case the first metal opens a group of four. One of the two lines end and triangles,
// then the vertex line and the second metal fill it up, so that metal stays. The third metal opens
// the next group and is renamed, which makes 2 lines.
const TextCase kTextCases[] = {
    {"a bone named like the material keeps its name",
     "nodes\n0 \"metal_bone\" -1\n1 metal 0\nend\ntriangles\nmetal\n" + Vertices() + "end\n",
     "metal", "wood",
     "nodes\n0 \"metal_bone\" -1\n1 metal 0\nend\ntriangles\nwood\n" + Vertices() + "end\n", 1},
    {"only whole names: metal_grate stays",
     "triangles\nmetal_grate\n" + Vertices() + "metal\n" + Vertices() + "end\n", "metal", "wood",
     "triangles\nmetal_grate\n" + Vertices() + "wood\n" + Vertices() + "end\n", 1},
    {"vertex lines that start like the name stay", "triangles\n0\n" + Vertices() + "end\n", "0",
     "9", "triangles\n9\n" + Vertices() + "end\n", 1},
    {"carriage return + line feed ends are kept",
     "triangles\r\nmetal\r\n" + Vertices("\r\n") + "end\r\n", "metal", "wood",
     "triangles\r\nwood\r\n" + Vertices("\r\n") + "end\r\n", 1},
    {"line feed ends are kept, mixed ends too",
     "triangles\nmetal\r\n" + Vertices() + "metal\n" + Vertices("\r\n") + "end", "metal", "wood",
     "triangles\nwood\r\n" + Vertices() + "wood\n" + Vertices("\r\n") + "end", 2},
    {"indentation and what follows the name are kept",
     "triangles\n   metal \t trailing\n" + Vertices() + "end\n", "metal", "skin_dirty",
     "triangles\n   skin_dirty \t trailing\n" + Vertices() + "end\n", 1},
    {"a last line without a line feed is renamed whole", "triangles\nmetal", "metal", "wood",
     "triangles\nwood", 1},
    {"case matters", "triangles\nMetal\n" + Vertices() + "end\n", "metal", "wood",
     "triangles\nMetal\n" + Vertices() + "end\n", 0},
    {"outside the triangles nothing changes", "metal\nskeleton\nmetal 0 0 0 0 0 0\nend\n", "metal",
     "wood", "metal\nskeleton\nmetal 0 0 0 0 0 0\nend\n", 0},
    {"the group counter goes on across blocks",
     "triangles\nmetal\nend\ntriangles\n" + kVertex + "\nmetal\nmetal\n" + Vertices() + "end\n",
     "metal", "wood",
     "triangles\nwood\nend\ntriangles\n" + kVertex + "\nmetal\nwood\n" + Vertices() + "end\n", 2},
};

TEST(SmdRenameText, Cases) {
  for (const TextCase& c : kTextCases) {
    const Renamed renamed = Rename(c.text, c.oldText, c.newText);
    EXPECT_EQ(renamed.bytes, c.expected) << c.label;
    EXPECT_EQ(renamed.lines, c.lines) << c.label;
  }
}

// The lines renamed are the ones the summary counts, also next to a material line as long as
// a read (with a carriage return + line feed that is one byte of it).
TEST(SmdRenameText, RenamesWhatTheSummaryCountsAsMaterials) {
  // With the line end counted as one byte these material lines are 498 and 499 bytes long. If one
  // were taken as two lines, the group count would shift and the later metal line would no longer
  // be found as a material.
  for (size_t width : {497, 498}) {
    std::string name(width, 'm');
    const std::string text = "triangles\r\n" + name + "\r\n" + Vertices("\r\n") + "metal\r\n" +
                             Vertices("\r\n") + "end\r\n";
    SmdSummary summary;
    ReadSmdSummaryFromText(text, summary);
    uint64_t counted = 0;
    // Adds up the faces of metal alone; the long name adds 0.
    for (const SmdMaterialCount& m : summary.materials) counted += m.name == "metal" ? m.faces : 0;
    EXPECT_EQ(counted, 1u) << width;
    EXPECT_EQ(Rename(text, "metal", "wood").lines, counted) << width;
  }
}

// Reads cut anywhere (inside a line, between a carriage return and its line feed) give the same
// result as one read of the whole file.
TEST(SmdRenameText, BlockEdgesDoNotChangeTheResult) {
  // Three material lines: a plain one, one with an extra carriage return after the name and one
  // with a carriage return before it. All three are renamed, so a stray carriage return does not
  // hide a name.
  const std::string text = "triangles\r\nmetal\r\n" + Vertices("\r\n") + "metal\r\r\n" +
                           Vertices() + "\rmetal\n" + Vertices("\r\n") + "end";
  const Renamed whole = Rename(text, "metal", "wood");
  EXPECT_EQ(whole.lines, 3u);
  // At 1 byte every carriage return is cut off from its line feed. The first line is 11 bytes
  // long, so at 12 the first read runs into the second line.
  for (size_t block = 1; block <= 12; ++block) {
    const Renamed pieces = Rename(text, "metal", "wood", block);
    EXPECT_EQ(pieces.bytes, whole.bytes) << block;
    EXPECT_EQ(pieces.lines, whole.lines) << block;
  }
}

// Run() asks before it replaces, which is what the final true means. Answers are queued in
// prompts.answers before the run; with none queued the question counts as accepted.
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

TEST_F(ReplaceFile, AsksFirstThenRenamesAndSaysHowManyLines) {
  const std::string path =
      dir.Write("ref.smd", "triangles\nmetal\n" + Vertices() + "metal_grate\n" + Vertices() +
                               "metal\n" + Vertices() + "end\n");
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Replaced);
  EXPECT_EQ(test::ReadFile(path), "triangles\nwood\n" + Vertices() + "metal_grate\n" + Vertices() +
                                      "wood\n" + Vertices() + "end\n");
  // An assertion, because the checks below index both prompts: the question comes first, the
  // report second.
  ASSERT_EQ(prompts.prompts.size(), 2u);
  EXPECT_EQ(prompts.prompts[1].text, "Replaced \"metal\" with \"wood\" on 2 material lines");
  EXPECT_EQ(prompts.prompts[1].title, "Replace Material");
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

// A name no triangle uses: said so, and the file is not rewritten at all.
TEST_F(ReplaceFile, ANameNoTriangleUsesLeavesTheFileAlone) {
  const std::string path = dir.Write("ref.smd", "nodes\n0 metal -1\nend\n");
  const auto before = fs::last_write_time(path);
  // Sets the file's time back an hour, so even a rewrite that put back the same bytes would show
  // as a newer time.
  fs::last_write_time(path, before - std::chrono::hours(1));
  // The outcome is Replaced although no line changed; the prompt text is what tells the two apart.
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Replaced);
  EXPECT_EQ(test::ReadFile(path), "nodes\n0 metal -1\nend\n");
  EXPECT_EQ(fs::last_write_time(path), before - std::chrono::hours(1));
  EXPECT_EQ(prompts.Texts().back(),
            "No triangle uses the material \"metal\": " + path + " is unchanged");
  EXPECT_EQ(FilesInFolder(dir.path()), 1u);
}

TEST_F(ReplaceFile, RefusesMissingPieces) {
  const std::string path = dir.Write("ref.smd", "metal\n");
  // Each row leaves out one piece. The run is refused with a single error prompt, so the question
  // is never asked.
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

// A new name that would change how the file reads (a line break starts a line of its own, "end"
// ends the triangles) is refused before anything is asked or written; a name that only holds
// such a word goes through.
TEST_F(ReplaceFile, RefusesNewNamesThatWouldBreakTheFile) {
  const std::string original = "triangles\nmetal\n" + Vertices() + "end\n";
  const std::string path = dir.Write("ref.smd", original);
  const struct {
    const char* newText;
    bool refused;
  } cases[] = {{"wood\nend", true},   {"wood\r", true},    {"end", true},          {"END", true},
               {"triangles", true},   {"Triangles", true}, {"two words", true},    {"a\"b", true},
               {"wood\tgrain", true}, {"wood_end", false}, {"my_triangles", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newText);
    prompts.prompts.clear();
    const ReplaceAllOutcome outcome =
        ReplaceAll({path, "metal", c.newText, "kilnworks", false}, prompts);
    EXPECT_EQ(outcome, c.refused ? ReplaceAllOutcome::Refused : ReplaceAllOutcome::Replaced);
    if (c.refused) {
      EXPECT_EQ(test::ReadFile(path), original);
      ASSERT_EQ(prompts.prompts.size(), 1u);
      EXPECT_EQ(prompts.prompts[0].title, "SMD ERROR");
    } else {
      EXPECT_EQ(test::ReadFile(path),
                "triangles\n" + std::string(c.newText) + "\n" + Vertices() + "end\n");
      dir.Write("ref.smd", original);
    }
  }
}

TEST_F(ReplaceFile, ReportsAFileThatCannotBeRead) {
  const std::string path = dir.File("missing.smd");
  EXPECT_EQ(Run(path, "metal", "wood"), ReplaceAllOutcome::Failed);
  EXPECT_EQ(prompts.Texts().back(), "Unable to read " + path);
  EXPECT_EQ(prompts.prompts.back().title, "SMD ERROR");
}

// Unlike the other errors here, this one takes its title from the application name passed in the
// request.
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
#ifdef _WIN32
  GTEST_SKIP() << "a write is made to fail part way by RLIMIT_FSIZE, POSIX only";
#else
  std::string original = "triangles\n";
  for (int i = 0; i < 40000; ++i) original += "metal\n" + Vertices();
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
  EXPECT_EQ(message.rfind("Unable to write " + path + "\r\n", 0), 0u) << message;
  EXPECT_GT(message.size(), ("Unable to write " + path + "\r\n").size()) << "says what failed";
#endif
}

TEST_F(ReplaceFile, AReadOnlyFolderLeavesTheOriginal) {
#ifdef _WIN32
  GTEST_SKIP() << "a read-only folder is a POSIX permission; Windows folders have none";
#else
  if (geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop writes";
  const std::string path = dir.Write("ro/ref.smd", "metal\n");
  fs::permissions(dir.File("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  ReplaceAllOutcome outcome = Run(path, "metal", "wood");
  fs::permissions(dir.File("ro"), fs::perms::owner_all);
  EXPECT_EQ(outcome, ReplaceAllOutcome::Failed);
  EXPECT_EQ(test::ReadFile(path), "metal\n");
  EXPECT_EQ(prompts.Texts().back().rfind("Unable to write " + path + "\r\n", 0), 0u);
#endif
}

// The folder would let a new file be renamed over it, but the file itself is read-only: it is
// refused like a file that cannot be opened for writing, and stays as it was.
TEST_F(ReplaceFile, AReadOnlyFileIsNotRewritten) {
#ifdef _WIN32
  GTEST_SKIP() << "the check runs as root or not through geteuid(), POSIX only";
#else
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop writes";
  const std::string path = dir.Write("ref.smd", "metal\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  ReplaceAllOutcome outcome = Run(path, "metal", "wood");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(outcome, ReplaceAllOutcome::Failed);
  EXPECT_EQ(test::ReadFile(path), "metal\n");
  EXPECT_EQ(FilesInFolder(dir.path()), 1u);
  EXPECT_EQ(prompts.Texts().back().rfind("Unable to write " + path + "\r\n", 0), 0u);
#endif
}

// The rewrite makes a new file: it keeps the old one's permissions, and a link stays a link.
TEST_F(ReplaceFile, KeepsPermissionsAndLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits and links; Windows keeps neither in a rewrite";
#else
  const std::string target = dir.Write("real.smd", "triangles\nmetal\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = dir.File("link.smd");
  fs::create_symlink(target, link);
  EXPECT_EQ(Run(link, "metal", "wood"), ReplaceAllOutcome::Replaced);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadFile(target), "triangles\nwood\n");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

TEST_F(ReplaceFile, WithoutAskingForTheCommandLine) {
  const std::string path = dir.Write("ref.smd", "triangles\r\nmetal\r\n");
  // The final false leaves out the question, so the report is the sole prompt. With one line it
  // says "line", where the earlier test with 2 says "lines".
  EXPECT_EQ(ReplaceAll({path, "metal", "wood", "kilnworks", false}, prompts),
            ReplaceAllOutcome::Replaced);
  EXPECT_EQ(prompts.Texts(),
            std::vector<std::string>{"Replaced \"metal\" with \"wood\" on 1 material line"});
  EXPECT_EQ(test::ReadFile(path), "triangles\r\nwood\r\n");
}

}  // namespace
}  // namespace kw
