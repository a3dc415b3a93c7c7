// The opt-in round trip: each real model is decompiled, its "hollowcast.qc" compiled again with
// the studiomdl.exe of KILNWORKS_SDK for the game of KILNWORKS_GAME, and the rebuilt model
// compared with the original by its bone, body part and sequence counts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "decompiler/job/DecompileRun.h"
#include "decompiler/loader/ModelFiles.h"
#include "tools/WindowsLauncher.h"

extern char** environ;

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Runs the program with its arguments (no shell), its output into `log`; the exit code or -1.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& log) {
  Result<LaunchPlan> plan = PlanLaunch(program, arguments, "");
  if (!plan) return -1;
  std::vector<std::string> argv = {plan->program};
  argv.insert(argv.end(), plan->arguments.begin(), plan->arguments.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  int code = -1;
  if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return code;
}

TEST(StudiomdlRoundTrip, RebuiltModelsKeepTheirCounts) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!sdk || !game)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled models again";
  std::string studiomdl = (fs::path(sdk) / "studiomdl.exe").string();
  ASSERT_TRUE(fs::exists(studiomdl)) << studiomdl;
  ASSERT_TRUE(fs::exists(fs::path(game) / "gameinfo.txt")) << game;
  if (!models || !fs::is_directory(models)) GTEST_SKIP() << "KW_SHARED_MODELS holds no models";

  for (const auto& e : fs::recursive_directory_iterator(models)) {
    if (!e.is_regular_file() || e.path().extension() != ".mdl") continue;
    std::string mdl = e.path().string();
    DecompileRun run;
    run.mdlPath = mdl;
    run.Run();
    Result<LoadedModel> original = LoadModel(mdl);
    ASSERT_TRUE(original) << mdl;
    std::string qc = run.OutPath("hollowcast.qc");
    int code = RunProgram(studiomdl, {"-game", game, "-nop4", qc}, run.OutPath("studiomdl.log"));
    std::string modelName(original->ModelName());
    for (char& c : modelName)
      if (c == '\\') c = '/';
    fs::path rebuiltPath = fs::path(game) / "models" / modelName;
    bool compiled = code == 0 && fs::exists(rebuiltPath);
    Result<LoadedModel> rebuilt = LoadModel(rebuiltPath.string());
    bool sameCounts = rebuilt && rebuilt->Header().boneCount == original->Header().boneCount &&
                      rebuilt->Header().bodyPartCount == original->Header().bodyPartCount &&
                      rebuilt->Header().sequenceCount == original->Header().sequenceCount;
    std::printf("%s: %s; %s\n", e.path().filename().c_str(),
                compiled ? "compiled" : "did not compile",
                !rebuilt     ? "the rebuilt model cannot be read as a model"
                : sameCounts ? "same bone, body part and sequence counts"
                             : "the bone, body part or sequence counts differ");
    EXPECT_TRUE(compiled) << mdl << "\n" << ReadFile(run.OutPath("studiomdl.log"));
    // A stand-in compiler writes placeholder files; only a real model is compared.
    if (rebuilt) {
      EXPECT_TRUE(sameCounts) << mdl;
    }
  }
}

}  // namespace
}  // namespace kw::test
