// `kilnworks decompile` over a folder and an archive, as a program: a line per model, the
// summary, the report, the exit status; no progress bar when its output is not a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "decompiler/batch/BatchFixture.h"
#include "support/RunKilnworks.h"
#include "support/UsageError.h"

extern char** environ;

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

// On a terminal the progress bar is drawn on stderr, and stdout keeps the results alone: a run
// whose stdout goes to a file still shows its progress.
TEST_F(BatchCommand, TheProgressBarGoesToAStderrThatIsATerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const std::string out = dir.File("stdout.txt");
  std::vector<std::string> argv = {KilnworksPath(), "decompile", vpk, "-o", dir.File("o")};
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_WRONLY | O_NOCTTY, 0);
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Read the terminal while the batch runs, so that a full buffer never holds it up.
  std::string shown;
  int status = 0;
  for (;;) {
    pollfd readable{master, POLLIN, 0};
    if (poll(&readable, 1, 100) > 0 && (readable.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) {
        shown.append(buffer, static_cast<size_t>(got));
        continue;
      }
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;
  }
  // What it wrote just before it ended.
  for (pollfd left{master, POLLIN, 0}; poll(&left, 1, 0) > 0 && (left.revents & POLLIN);) {
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<size_t>(got));
  }
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_NE(shown.find("] 2/2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\033[K"), std::string::npos) << shown;
  const std::string results = ReadFile(out);
  EXPECT_NE(results.find("2 models: 2 decompiled, 0 failed, 0 skipped\n"), std::string::npos);
  EXPECT_EQ(results.find('\033'), std::string::npos) << results;
}

}  // namespace
}  // namespace kw::test
