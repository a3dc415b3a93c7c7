// The command line: `kilnworks smd-info` and `kilnworks smd-replace`, run as a separate process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace kw {
namespace {

// Runs the built program through the shell and compares its exit code, standard output and
// standard error. Kilnworks() sends both streams to files in the test's temporary folder and reads
// them back once the command has ended. It uses KW_KILNWORKS unchecked, because the fixture's
// SetUp skips the test when the variable names no existing file.
struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

// The arguments are shell text: callers put single quotes around paths themselves, so a path may
// hold spaces but no single quote.
CommandRun Kilnworks(const test::TempDir& dir, const std::string& arguments) {
  const char* exe = std::getenv("KW_KILNWORKS");
  const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
  const std::string command =
      std::string("'") + exe + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so it has to be unpacked; -1 stands for a
  // shell that did not exit normally.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(out), test::ReadFile(err)};
}

class SmdCommands : public testing::Test {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("KW_KILNWORKS");
    if (!exe || !std::filesystem::exists(exe)) GTEST_SKIP() << "KW_KILNWORKS: kilnworks not built";
  }
  test::TempDir dir;
};

// The faces add up to the triangles: 5 + 4 + 3 = 12. Lines end in a plain line feed here.
TEST_F(SmdCommands, InfoPrintsTheDialogText) {
  CommandRun run = Kilnworks(dir, "smd-info '" KW_SMD_FIXTURES "/reference.smd'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "Bones:\t3\nTriangles:\t12\nMaterial \"skin\"\tfaces: 5\n"
            "Material \"metal\"\tfaces: 4\nMaterial \"metal_grate\"\tfaces: 3\n");
}

TEST_F(SmdCommands, InfoOfGarbageFails) {
  CommandRun run = Kilnworks(dir, "smd-info '" +
                                      dir.Write("junk.smd",
                                                "\x7f"
                                                "ELF junk\n") +
                                      "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("is not an SMD file"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Bones:"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(SmdCommands, InfoOfAMissingFileFails) {
  CommandRun run = Kilnworks(dir, "smd-info '" + dir.File("none.smd") + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "Unable to open " + dir.File("none.smd") + "\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(SmdCommands, ReplaceRenamesWithoutAskingAndSaysHowManyLines) {
  const std::string path = dir.Write("ref.smd", "nodes\n0 metal_bone -1\nend\ntriangles\nmetal\n");
  CommandRun run = Kilnworks(dir, "smd-replace '" + path + "' metal wood");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "Replace Material: Replaced \"metal\" with \"wood\" on 1 material line\n");
  EXPECT_EQ(test::ReadFile(path), "nodes\n0 metal_bone -1\nend\ntriangles\nwood\n");
}

// A FIFO named like an SMD: both commands say what it is at once instead of waiting on it.
TEST_F(SmdCommands, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = dir.File("x.smd");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  CommandRun info = Kilnworks(dir, "smd-info '" + fifo + "'");
  EXPECT_EQ(info.exitCode, 1);
  EXPECT_EQ(info.err, "Unable to open " + fifo + ": not a regular file but a FIFO\n");
  CommandRun replace = Kilnworks(dir, "smd-replace '" + fifo + "' metal wood");
  EXPECT_EQ(replace.exitCode, 1);
  EXPECT_EQ(replace.err, "SMD ERROR: Unable to read " + fifo + "\nnot a regular file but a FIFO\n");
}

TEST_F(SmdCommands, ReplaceReportsFailuresOnStandardError) {
  struct Row {
    std::string arguments;
    int exitCode;
    std::string err;
  } rows[] = {
      {"smd-replace '" + dir.File("none.smd") + "' metal wood", 1,
       "SMD ERROR: Unable to read " + dir.File("none.smd") + "\n"},
      {"smd-replace '" + dir.File("none.smd") + "' metal ''", 1,
       "SMD ERROR: No New Material Specified\n"},
      {"smd-replace only-two args", 2,
       "smd-replace: needs FILE.smd OLD NEW (2 arguments given)\n"
       "\"kilnworks smd-replace --help\" shows every option.\n"},
  };
  for (const Row& row : rows) {
    CommandRun run = Kilnworks(dir, row.arguments);
    EXPECT_EQ(run.exitCode, row.exitCode) << row.arguments;
    EXPECT_EQ(run.err, row.err) << row.arguments;
  }
}

}  // namespace
}  // namespace kw
