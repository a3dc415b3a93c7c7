// `kilnworks compile-qc FILE.qc [--sdk DIR] [--game DIR]`: the QC compile page's Compile button
// without the window: studiomdl on an existing QC, without option switches; prints the page's
// output text.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/ModelCompileCli.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ModelCompile.h"
#include "tools/FormatToolOutput.h"
#include "tools/SdkTools.h"
#include "tools/ToolJob.h"

namespace kw::cli {

int RunCompileQcCommand(const std::vector<std::string>& args) {
  const char* usage = "kilnworks compile-qc FILE.qc [--sdk DIR] [--game DIR]";
  std::optional<ModelCompileArgs> parsed = ParseModelCompileArgs(args, {"sdk", "game"}, usage);
  if (!parsed) return kExitUsage;
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(*parsed);
  ConsolePrompts prompts;
  // The page remembers the QC file when a compile starts.
  settings->WriteProfileString(settings::kKilnworks, settings::kQcFile, parsed->file);
  std::optional<ToolCommand> tool =
      FindSdkTool(*settings, prompts, kStudiomdlTool, "STUDIOMDL ERROR");
  if (!tool) return kExitFailed;
  ToolJob job;
  job.command = *tool;
  AddStudiomdlArguments(job.command,
                        settings->GetProfileString(settings::kKilnworks, settings::kGameDirectory),
                        parsed->file, 0);
  job.prompts = &prompts;
  WaitForToolJob(job, nullptr);
  PrintWindowText(FormatToolOutput("", job.command.commandLine(), job.output, false) +
                  "\r\nStudioMDL Thread complete\r\n");
  return job.status == ToolRunStatus::Finished ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
