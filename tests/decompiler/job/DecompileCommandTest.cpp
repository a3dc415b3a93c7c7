// `kilnworks decompile` run as a program: argument errors, one model, several models, failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "decompiler/job/DecompileRun.h"
#include "support/UsageError.h"

// Starts the program named by the KW_KILNWORKS environment variable as a child process and checks
// its exit code, its stderr text and the files it leaves. RunKilnworks() does the launching,
// Small() describes a one-triangle model for WriteModel() to put on disk, and the fixture gives
// each test a scratch folder for both. The exit codes expected are 0 for success, 1 when a model
// fails and 2 for bad arguments. This variable is the environment handed on to the child.
extern char** environ;

namespace kw::test {
namespace {

struct Outcome {
  int exitCode = -1;
  std::string log;     // what it printed on stdout
  std::string errors;  // what it printed on stderr
};

Outcome RunKilnworks(const std::vector<std::string>& args, const TempDir& scratch) {
  const char* program = std::getenv("KW_KILNWORKS");
  if (!program) return {};
  std::vector<std::string> argv = {program, "decompile"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::string errorsPath = scratch.File("stderr.txt");
  std::string logPath = scratch.File("stdout.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid;
  Outcome outcome;
  if (posix_spawn(&pid, program, &actions, nullptr, cargs.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.errors = ReadFile(errorsPath);
  outcome.log = ReadFile(logPath);
  return outcome;
}

// The model name decides the SMD's file name, so "body" is expected as body.smd. The three
// vertices have distinct positions, which keeps the triangle from being degenerate.
ModelDescription Small(const std::string& modelName) {
  ModelDescription d;
  d.textures = {{"skin"}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = modelName, .meshes = {mesh}}}}};
  return d;
}

// A model of many parts: its log ("Creating .../part_N.smd", one line each) is several pipe
// buffers long.
ModelDescription ManyParts(int count) {
  ModelDescription d = Small("part_0");
  for (int i = 1; i < count; ++i) {
    MdlBodyPart part = d.bodyParts[0];
    part.name = "part_" + std::to_string(i);
    part.models[0].name = "part_with_a_long_enough_name_" + std::to_string(i);
    d.bodyParts.push_back(part);
  }
  return d;
}

// The program with stdout on a pipe of one page that nobody reads until the program has filled
// it (a line is written whole or not at all, so "filled" is within a line of full): the job then
// waits on its next log line, short of its end, when the signal comes.
struct SignalledRun {
  int status = -1;
  std::string log;
  std::string errors;
};

SignalledRun RunAndSignalOnceTheLogIsWaiting(const std::vector<std::string>& args, int signal,
                                             const TempDir& scratch) {
  SignalledRun run;
  std::string program = std::getenv("KW_KILNWORKS");
  std::vector<std::string> argv = {program, "decompile"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return run;
  constexpr int kPipeBytes = 4096;
  const int capacity = fcntl(out[0], F_SETPIPE_SZ, kPipeBytes);
  const std::string errorsPath = scratch.File("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  const bool spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, cargs.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned) {
    constexpr int kLongestLine = 512;
    int held = 0;
    for (int waited = 0; waited < 6000 && held + kLongestLine < capacity; ++waited) {
      if (ioctl(out[0], FIONREAD, &held) != 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, signal);
    // The stop request is made on a thread of the program's that waits for the signal; the
    // pipe is read once it has had its moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char bytes[4096];
    for (ssize_t got; (got = read(out[0], bytes, sizeof bytes)) > 0;)
      run.log.append(bytes, static_cast<size_t>(got));
    waitpid(pid, &run.status, 0);
  }
  close(out[0]);
  run.errors = ReadFile(errorsPath);
  return run;
}

class DecompileCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp() keeps the test body from running, so a missing program shows as skipped
    // rather than as a row of failed exit codes.
    if (!std::getenv("KW_KILNWORKS")) GTEST_SKIP() << "KW_KILNWORKS is not set";
  }
  TempDir dir;
};

TEST_F(DecompileCommand, BadArgumentsExitWithTwo) {
  const std::string out = dir.File("out");
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{}, "-o DIR is needed"},
      {{"model.mdl"}, "-o DIR is needed"},
      {{"-o", out}, "needs MODEL.mdl|FOLDER|ARCHIVE [GLOB ...] [MORE ...]"},
      {{"model.mdl", "-o"}, "-o needs a value (DIR)"},
      {{"model.mdl", "-o", ""}, "-o needs a value (DIR), not an empty one"},
      {{"model.mdl", "-o", "--exact"}, "-o needs a value (DIR)"},
      {{"model.mdl", "-o", out, "--fast"}, "unknown option --fast"},
      {{"model.mdl", "-o", out, "-o", out}, "-o is given twice"},
      {{"model.mdl", "--output=" + out, "-o", out}, "-o is given twice"},
      {{"model.mdl", "-o", out, "--exact=1"}, "--exact takes no value"},
      {{"a/same.mdl", "b/same.mdl", "-o", out}, "two models share the base name same"},
      {{"model.mdl", "-o", out, "--jobs"}, "--jobs needs a value (N)"},
      {{"model.mdl", "-o", out, "--jobs", "0"},
       "--jobs takes a whole number from 1 to 1024, not \"0\""},
      {{"model.mdl", "-o", out, "--jobs", "-3"},
       "--jobs takes a whole number from 1 to 1024, not \"-3\""},
      {{"model.mdl", "-o", out, "--jobs", "4x"},
       "--jobs takes a whole number from 1 to 1024, not \"4x\""},
      {{"model.mdl", "-o", out, "-j", "65"},
       "--jobs takes a whole number from 1 to 64 for models named one by one, not 65"},
      {{"model.mdl", "", "-o", out},
       "an empty argument where MODEL.mdl|FOLDER|ARCHIVE [GLOB ...] [MORE ...] belong"},
  };
  for (const auto& c : cases) {
    Outcome r = RunKilnworks(c.args, dir);
    EXPECT_EQ(r.exitCode, 2) << r.errors;
    EXPECT_EQ(r.errors, UsageErrorText("decompile", c.problem));
    EXPECT_EQ(r.log, "");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// An output folder that cannot be made ends with a message and exit 1, never an abort, and
// nothing is written: a name longer than a file name may be, a loop of links, a file in the way.
TEST_F(DecompileCommand, AnOutputFolderThatCannotBeMadeIsAFailure) {
  std::string mdl = WriteModel(Small("body"), dir.File("in"), "gun");
  std::filesystem::create_directory_symlink("loop", dir.File("loop"));
  const std::string file = dir.Write("file", "x");
  for (const std::string& out :
       {dir.File(std::string(300, 'a')), dir.File("loop/x"), dir.File("file/x"), file}) {
    for (const std::vector<std::string>& models :
         {std::vector<std::string>{mdl}, std::vector<std::string>{mdl, dir.File("in")}}) {
      std::vector<std::string> args = models;
      args.insert(args.end(), {"-o", out});
      Outcome r = RunKilnworks(args, dir);
      EXPECT_EQ(r.exitCode, 1) << out << ": " << r.errors;
      EXPECT_EQ(r.errors.rfind("decompile: cannot create the output folder ", 0), 0u) << r.errors;
      EXPECT_EQ(r.log.find("Completed"), std::string::npos) << r.log;
    }
  }
  EXPECT_EQ(test::ReadFile(file), "x");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.str()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"file", "in", "loop", "stderr.txt", "stdout.txt"}));
}

// Without --exact the same vertex line ends in 0.000000, as the test above expects; here it ends
// in 1 - 0 = 1.000000.
TEST_F(DecompileCommand, ExactWritesVAsOneMinusV) {
  std::string mdl = WriteModel(Small("body"), dir.File("in"), "gun");
  std::string out = dir.File("out");
  Outcome r = RunKilnworks({mdl, "-o", out, "--no-weights", "--exact"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  // Every vertex has v = 0: written 1 so that the compiler reads it back as 0.
  std::string smd = ReadFile(out + "/body.smd");
  EXPECT_NE(smd.find(" 1.000000 0.000000 1.000000\r\n"), std::string::npos) << smd;
}

// The thread count changes who writes, never what is written.
TEST_F(DecompileCommand, JobsGivesTheSameFilesWhateverTheCount) {
  std::string mdl = WriteModel(Small("body"), dir.File("in"), "gun");
  std::vector<std::string> qcs, smds;
  for (const char* jobs : {"1", "3", "64"}) {
    std::string out = dir.File(std::string("out") + jobs);
    Outcome r = RunKilnworks({mdl, "-o", out, "--jobs", jobs}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    qcs.push_back(ReadFile(out + "/hollowcast.qc"));
    smds.push_back(ReadFile(out + "/body.smd"));
  }
  for (size_t i = 1; i < smds.size(); ++i) {
    EXPECT_FALSE(smds[i].empty());
    EXPECT_EQ(smds[i], smds[0]);
    // The QC names its own folder on the "$cd" line; the rest is the same.
    EXPECT_EQ(qcs[i].substr(qcs[i].find('\n')), qcs[0].substr(qcs[0].find('\n')));
  }
}

TEST_F(DecompileCommand, SeveralModelsWriteEachIntoAFolderOfItsName) {
  std::string a = WriteModel(Small("alpha"), dir.File("in"), "first");
  std::string b = WriteModel(Small("beta"), dir.File("in"), "second");
  std::string out = dir.File("out");
  Outcome r = RunKilnworks({a, b, "-o", out}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  // The folder comes from the model's file name and the SMD's name from the model inside it, so
  // "first" holds alpha.smd.
  EXPECT_TRUE(std::filesystem::exists(out + "/first/alpha.smd"));
  EXPECT_TRUE(std::filesystem::exists(out + "/second/beta.smd"));
  // The $cd line must name the model's own subfolder, not the common output folder.
  EXPECT_NE(ReadFile(out + "/second/hollowcast.qc").find("$cd \"" + out + "/second\""),
            std::string::npos);
}

// SIGTERM or SIGINT mid-run stops the job: the log so far on stdout, the verdict "STOPPED: ..."
// on stderr, and then the program ends by the same signal, as a script expects of a stopped
// command.
TEST_F(DecompileCommand, ASignalStopsTheJobAndEndsTheProgramByIt) {
  const std::string mdl = WriteModel(ManyParts(200), dir.File("in"), "many");
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string out = dir.File("out" + std::to_string(signal));
    SignalledRun r = RunAndSignalOnceTheLogIsWaiting({mdl, "-o", out, "--jobs", "1"}, signal, dir);
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == signal) << r.status << r.errors;
    EXPECT_EQ(r.errors, "STOPPED: the decompile was stopped\n");
    EXPECT_EQ(r.log.rfind("Loaded model " + mdl + "\n", 0), 0u) << r.log;
    EXPECT_NE(r.log.find("Creating " + out + "/part_with_a_long_enough_name_"), std::string::npos);
    EXPECT_EQ(r.log.find("Decompiled "), std::string::npos) << r.log;
  }
}

TEST_F(DecompileCommand, AnyFailedModelExitsWithOne) {
  std::string good = WriteModel(Small("body"), dir.File("in"), "good");
  // The missing model still counts towards the number given, so the good one goes into a
  // subfolder, out/good. Its output must remain although the run as a whole reports failure.
  Outcome r = RunKilnworks({good, dir.File("in/missing.mdl"), "-o", dir.File("out")}, dir);
  EXPECT_EQ(r.exitCode, 1) << r.errors;
  EXPECT_NE(r.errors.find("Error: Unable to load model"), std::string::npos) << r.errors;
  EXPECT_TRUE(std::filesystem::exists(dir.File("out/good/body.smd")));
}

}  // namespace
}  // namespace kw::test
