// PrepareModelCompile: QC generation, then the studiomdl command from the settings and the option
// bits.
#include "modelcompile/ModelCompile.h"

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/QcGenerator.h"
#include "modelcompile/StudiomdlRun.h"
#include "tools/SdkTools.h"

namespace kw {

std::optional<PreparedModelCompile> PrepareModelCompile(ModelCompileContext& context) {
  PreparedModelCompile prepared;
  if (!GenerateQc(context, prepared.qcPath)) return std::nullopt;
  std::optional<ToolCommand> tool =
      FindSdkTool(context.settings, context.prompts, kStudiomdlTool, "STUDIOMDL ERROR");
  if (!tool) return std::nullopt;
  std::string game = context.settings.Get(settings::kGameDirectory);
  AddStudiomdlArguments(*tool, game, prepared.qcPath, context.options.studiomdlFlags);
  prepared.commandLine = tool->commandLine();
  prepared.work = StudiomdlWork(*tool, game, prepared.qcPath);
  return prepared;
}

}  // namespace kw
