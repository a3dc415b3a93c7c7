// `kilnworks roundtrip MODEL.mdl [MORE.mdl ...] [--no-weights] [--keep-rotations] [--exact]
// [--strict] [--sdk DIR] [--game DIR] [--scratch DIR]`: each model decompiled into a scratch
// folder, its QC compiled with the configured studiomdl into a scratch game and the result
// compared with the original. The log goes to stderr as it grows; the verdict of every model
// and the summary to stdout. Without --exact the diff allows the decompile's designed one-frame
// shift. Exit 0 when every model comes back the same (apart from what the compiler recomputes
// and the designed shift), 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ModelCompileCli.h"
#include "common/SettingsKeys.h"
#include "decompiler/DecompileContext.h"
#include "roundtrip/RoundTrip.h"
#include "tools/SdkTools.h"

namespace kw::cli {
namespace {

struct RoundTripArguments {
  RoundTripParams params;
  ModelCompileArgs directories;
};

// Empty on success, else what is wrong.
std::string Parse(const std::vector<std::string>& args, RoundTripArguments& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      into = args[++i];
      return true;
    };
    std::string folder;
    if (a == "--no-weights") {
      out.params.decompileOptions |= kDecompileNoWeights;
    } else if (a == "--keep-rotations") {
      out.params.decompileOptions |= kDecompileKeepRotations;
    } else if (a == "--exact") {
      out.params.decompileOptions |= kDecompileExactFrames;
    } else if (a == "--strict") {
      out.params.diff.strict = true;
    } else if (a == "--sdk" || a == "--game" || a == "--scratch") {
      if (!value(folder)) return a + " needs a folder";
      if (a == "--sdk") out.directories.sdkDirectory = folder;
      if (a == "--game") out.directories.gameDirectory = folder;
      if (a == "--scratch") out.params.scratchDirectory = folder;
    } else if (a.empty()) {
      return "an empty model path";
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else {
      out.params.models.push_back(a);
    }
  }
  return out.params.models.empty() ? "no model given" : "";
}

}  // namespace

int RunRoundTripCommand(const std::vector<std::string>& args) {
  RoundTripArguments parsed;
  const std::string problem = Parse(args, parsed);
  if (!problem.empty()) {
    std::fprintf(stderr, "roundtrip: %s\n", problem.c_str());
    PrintUsage("roundtrip");
    return kExitUsage;
  }
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(parsed.directories);
  ConsolePrompts prompts;
  parsed.params.studiomdl = LocateSdkTool(*settings, kStudiomdlTool);
  if (!CheckSdkTool(parsed.params.studiomdl, prompts, "STUDIOMDL ERROR")) return kExitFailed;
  parsed.params.gameDirectory = settings->Get(settings::kGameDirectory);
  std::mutex mutex;
  std::vector<RoundTripVerdict> verdicts;
  JobVerdict verdict = RunConsoleJob(RoundTripWork(parsed.params,
                                                   [&](const RoundTripVerdict& v) {
                                                     std::lock_guard lock(mutex);
                                                     verdicts.push_back(v);
                                                   }),
                                     prompts, stderr);
  std::lock_guard lock(mutex);
  for (const RoundTripVerdict& v : verdicts) {
    std::printf("%s: %s\n", v.model.c_str(), VerdictText(v).c_str());
    if (!v.decompileProblems.empty())
      std::printf("  (the decompile reported: %s)\n", v.decompileProblems.c_str());
  }
  std::printf("%s\n", RoundTripSummary(verdicts).c_str());
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
