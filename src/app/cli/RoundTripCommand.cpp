// `kilnworks roundtrip MODEL.mdl [MORE.mdl ...] [--no-weights] [--keep-rotations] [--exact]
// [--strict] [--sdk DIR] [--game DIR] [--scratch DIR]`: each model decompiled into a scratch
// folder, its QC compiled with the configured studiomdl into a scratch game and the result
// compared with the original. The log goes to stdout as it grows, then the verdict of every
// model and the summary. Without --exact the diff allows the decompile's designed one-frame
// shift. Exit 0 when every model comes back the same (apart from what the compiler recomputes
// and the designed shift), 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommandSettings.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/DecompileChoices.h"
#include "common/SettingsKeys.h"
#include "roundtrip/RoundTrip.h"
#include "tools/SdkTools.h"

namespace kw::cli {

int RunRoundTripCommand(const std::vector<std::string>& args) {
  ParsedArgs options;
  if (std::optional<int> done = ReadCommandLine("roundtrip", args, options)) return *done;
  RoundTripParams params;
  params.models = options.Operands();
  params.decompileOptions = DecompileChoicesOf(options);
  params.diff.strict = options.Has("--strict");
  params.scratchDirectory = options.Value("--scratch");
  std::unique_ptr<SettingsStore> settings = OpenCommandSettings(options);
  ConsolePrompts prompts;
  params.studiomdl = LocateSdkTool(*settings, kStudiomdlTool);
  if (!CheckSdkTool(params.studiomdl, prompts, "STUDIOMDL ERROR")) return kExitFailed;
  params.gameDirectory = settings->Get(settings::kGameDirectory);
  std::mutex mutex;
  std::vector<RoundTripVerdict> verdicts;
  JobVerdict verdict = RunConsoleJob(RoundTripWork(params,
                                                   [&](const RoundTripVerdict& v) {
                                                     std::lock_guard lock(mutex);
                                                     verdicts.push_back(v);
                                                   }),
                                     prompts);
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
