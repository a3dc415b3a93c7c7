// CompileModel: QC generation, the studiomdl command from the settings and the option bits, the
// run through the tool job, and the status text.
#include "modelcompile/ModelCompile.h"

#include <optional>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/QcGenerator.h"
#include "modelcompile/StudiomdlFlags.h"
#include "tools/FormatToolOutput.h"
#include "tools/SdkTools.h"
#include "tools/ToolJob.h"

namespace kw {

void AddStudiomdlArguments(ToolCommand& command, std::string_view gameDirectory,
                           std::string_view qcPath, int32_t studiomdlFlags) {
  command.AddWords(" -game");
  command.AddQuoted(gameDirectory);
  command.AddQuoted(qcPath);
  for (const StudiomdlSwitch& option : kStudiomdlSwitches)
    if ((studiomdlFlags & option.bit) != 0 && !option.argument.empty())
      command.AddWords(option.argument);
}

CompileOutcome CompileModel(ModelCompileContext& context, CompileStatusView& status) {
  std::string qcPath;
  if (!GenerateQc(context, status.LogText(), qcPath)) return CompileOutcome::QcRefused;

  std::optional<ToolCommand> tool =
      FindSdkTool(context.settings, context.prompts, kStudiomdlTool, "STUDIOMDL ERROR");
  if (!tool) return CompileOutcome::ToolMissing;
  std::string game =
      context.settings.GetProfileString(settings::kKilnworks, settings::kGameDirectory);
  status.ShowStatus();

  ToolJob job;
  job.command = *tool;
  AddStudiomdlArguments(job.command, game, qcPath, context.options.studiomdlFlags);
  job.prompts = &context.prompts;
  const std::string& commandLine = job.command.commandLine();
  // The log shows the output as it arrives; the final text is built the same way from all of it.
  WaitForToolJob(job, status.Progress(), [&](std::string_view, std::string_view allSoFar) {
    status.LogText() = FormatToolOutput("", commandLine, allSoFar, false);
    status.LogTextChanged();
  });
  status.LogText() = FormatToolOutput("", commandLine, job.output, false);
  status.LogTextChanged();
  return job.status == ToolRunStatus::Finished ? CompileOutcome::Finished
                                               : CompileOutcome::ToolNotStarted;
}

}  // namespace kw
