// `kilnworks compile-qc FILE.qc [--sdk DIR] [--game DIR]`: the QC compile page's Compile button
// without the window: studiomdl on an existing QC, without option switches; prints the page's
// output text as it grows and the verdict.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ModelCompileCli.h"
#include "common/SettingsKeys.h"
#include "modelcompile/StudiomdlRun.h"

namespace kw::cli {

int RunCompileQcCommand(const std::vector<std::string>& args) {
  const std::string usage = UsageOf("compile-qc");
  std::optional<ModelCompileArgs> parsed =
      ParseModelCompileArgs(args, {"sdk", "game", "time-limit"}, usage.c_str());
  if (!parsed) return kExitUsage;
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(*parsed);
  ConsolePrompts prompts;
  // The page remembers the QC file when a compile starts.
  settings->Set(settings::kQcFile, parsed->file);
  std::optional<JobWork> work = PrepareQcCompile(*settings, prompts, parsed->file);
  if (!work) return kExitFailed;
  JobVerdict verdict = RunConsoleJob(*work, prompts, stdout);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
