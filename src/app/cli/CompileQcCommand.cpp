// `kilnworks compile-qc FILE.qc [--sdk DIR] [--game DIR] [--time-limit S]`: the QC compile page's
// Compile button without the window: studiomdl on an existing QC, without option switches; prints
// the page's output text as it grows and the verdict.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommandSettings.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "common/SettingsKeys.h"
#include "modelcompile/StudiomdlRun.h"

namespace kw::cli {

int RunCompileQcCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("compile-qc", args, parsed)) return *done;
  const std::string& qc = parsed.Operands()[0];
  std::unique_ptr<SettingsStore> settings = OpenCommandSettings(parsed);
  ConsolePrompts prompts;
  // The page remembers the QC file when a compile starts.
  settings->Set(settings::kQcFile, qc);
  std::optional<JobWork> work = PrepareQcCompile(*settings, prompts, qc);
  if (!work) return kExitFailed;
  JobVerdict verdict = RunConsoleJob(*work, prompts);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
