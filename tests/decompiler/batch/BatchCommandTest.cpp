// `kilnworks decompile` over a folder and an archive, as a program: a line per model, the
// summary, the report, the exit status; no progress bar when its output is not a terminal.
#include <gtest/gtest.h>

#include "decompiler/batch/BatchFixture.h"
#include "support/RunKilnworks.h"
#include "support/UsageError.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

class BatchCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
    const ModelFileSet files = BuildModelFiles(BatchModelDescription("body"));
    for (const char* base : {"models/props/a", "models/props/b"})
      for (TestEntry& e : ModelEntries(base, files)) entries.push_back(std::move(e));
    vpk = WriteVpk(dir, "pak_dir.vpk", entries);
  }
  CommandRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), "decompile");
    return RunKilnworks(args, dir.File("config"));
  }
  TempDir dir;
  std::vector<TestEntry> entries;
  std::string vpk;
};

TEST_F(BatchCommand, AllDecompiledExitsWithZeroAndWritesTheReport) {
  const CommandRun run = Run({vpk, "-o", dir.File("out"), "--report", dir.File("r.json")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("] models/props/a.mdl: decompiled (3 files)\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("[2/2] "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 models: 2 decompiled, 0 failed, 0 skipped\n"), std::string::npos);
  EXPECT_EQ(run.out.find('\033'), std::string::npos);  // piped: no bar
  EXPECT_TRUE(fs::exists(dir.File("out/models/props/b/body.smd")));
  const std::string report = ReadFile(dir.File("r.json"));
  EXPECT_NE(report.find("\"model\": \"models/props/b.mdl\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"files\": 3"), std::string::npos) << report;

  // Run again with --skip-existing: both are left as they are.
  const CommandRun again = Run({vpk, "-o", dir.File("out"), "--skip-existing"});
  EXPECT_EQ(again.exitCode, 0) << again.out;
  EXPECT_NE(again.out.find("2 models: 0 decompiled, 0 failed, 2 skipped\n"), std::string::npos)
      << again.out;
}

TEST_F(BatchCommand, AFailedModelExitsWithOneAfterTheOthers) {
  WriteEntries(dir, "game", entries);
  fs::remove(dir.File("game/models/props/a.dx90.vtx"));
  const CommandRun run =
      Run({dir.File("game"), "-o", dir.File("out"), "--report", dir.File("r.csv"), "--jobs", "1"});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  // Without its vertex files a model still gives its QC, skeleton and animations, and fails.
  EXPECT_NE(run.out.find("models/props/a.mdl: FAILED: the meshes were missing"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("models/props/b.mdl: decompiled"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FAILED (1): the meshes were missing"), std::string::npos) << run.out;
  EXPECT_NE(ReadFile(dir.File("r.csv")).find("models/props/a.mdl,"), std::string::npos);
}

TEST_F(BatchCommand, BadArgumentsExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{vpk}, "-o DIR is needed"},
      {{vpk, "-o", dir.File("out"), "--report", dir.File("r.txt")},
       "--report takes a .json or .csv file, not " + dir.File("r.txt")},
      {{vpk, "-o", dir.File("out"), "--report"}, "--report needs a value (FILE.json|.csv)"},
      {{vpk, "-o", dir.File("out"), "--jobs", "0"},
       "--jobs takes a whole number from 1 to 1024, not \"0\""},
      {{vpk, "-o", dir.File("out"), "--jobs", "1025"},
       "--jobs takes a whole number from 1 to 1024, not \"1025\""},
      {{vpk, "-o", dir.File("out"), "--frobnicate"}, "unknown option --frobnicate"},
      {{vpk, "-o", dir.File("out"), "--report", "a.csv", "--report", "b.csv"},
       "--report is given twice"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err, UsageErrorText("decompile", c.problem));
  }
  EXPECT_FALSE(fs::exists(dir.File("out")));
}

}  // namespace
}  // namespace kw::test
