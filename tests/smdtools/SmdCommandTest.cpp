// The command line: `kilnworks smd-info` and `kilnworks smd-replace`, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace kw {
namespace {

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

CommandRun Kilnworks(const test::TempDir& dir, const std::string& arguments) {
  const char* exe = std::getenv("KW_KILNWORKS");
  const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
  const std::string command =
      std::string("'") + exe + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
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

TEST_F(SmdCommands, InfoPrintsTheDialogText) {
  CommandRun run = Kilnworks(dir, "smd-info '" KW_SMD_FIXTURES "/reference.smd'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "Bones:\t3\nTriangles:\t12\nMaterial \"skin\"\tfaces: 5\n"
            "Material \"metal\"\tfaces: 4\nMaterial \"metal_grate\"\tfaces: 3\n");
}

TEST_F(SmdCommands, InfoOfAMissingFileFails) {
  CommandRun run = Kilnworks(dir, "smd-info '" + dir.File("none.smd") + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Unable to open " + dir.File("none.smd") + "\n");
}

TEST_F(SmdCommands, ReplaceRewritesWithoutAsking) {
  const std::string path = dir.Write("ref.smd", "metal\nmetal_grate\n");
  CommandRun run = Kilnworks(dir, "smd-replace '" + path + "' metal wood");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(test::ReadFile(path), "wood\r\nwood_grate\r\n");
}

TEST_F(SmdCommands, ReplaceReportsFailuresOnStandardError) {
  struct Row {
    std::string arguments;
    int exitCode;
    std::string err;
  } rows[] = {
      {"smd-replace '" + dir.File("none.smd") + "' metal wood", 1,
       "SMD ERROR: Unable to read" + dir.File("none.smd") + "\n"},
      {"smd-replace '" + dir.File("none.smd") + "' metal ''", 1,
       "SMD ERROR: No New Material Specified\n"},
      {"smd-replace only-two args", 2, "Usage: kilnworks smd-replace FILE.smd OLD NEW\n"},
  };
  for (const Row& row : rows) {
    CommandRun run = Kilnworks(dir, row.arguments);
    EXPECT_EQ(run.exitCode, row.exitCode) << row.arguments;
    EXPECT_EQ(run.err, row.err) << row.arguments;
  }
}

}  // namespace
}  // namespace kw
