// `kilnworks vtf-export IN.vtf|IN.vmt OUT.ext [--mip N] [--vtf2tga [--sdk DIR]]`: the VTF Export
// page's Extract without the window. The texture is read here and every frame and face of the
// mip level written in OUT's format; with --vtf2tga, vtf2tga.exe writes OUT's TGA, which is then
// converted. Prints what the page's output box would show, and the verdict.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommandSettings.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "common/Paths.h"
#include "vtfexport/BuiltInExport.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/VtfExport.h"

namespace kw::cli {

int RunVtfExportCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("vtf-export", args, parsed)) return *done;
  const std::vector<std::string>& files = parsed.Operands();
  const auto mip = static_cast<uint32_t>(parsed.Number("--mip"));  // the table's range
  const bool sdkTool = parsed.Has("--vtf2tga");
  ConsolePrompts prompts;
  if (!sdkTool) {
    JobVerdict verdict = RunConsoleJob(BuiltInExportWork({files[0], files[1], mip}), prompts);
    return verdict.Succeeded() ? kExitOk : kExitFailed;
  }
  // vtf2tga reads only VTFs: a material is turned into its texture first.
  Result<std::string> vtf = VtfOfInput(files[0]);
  if (!vtf) {
    std::fprintf(stderr, "%s\n", vtf.error().c_str());
    return kExitFailed;
  }
  std::unique_ptr<SettingsStore> settings = OpenCommandSettings(parsed);
  std::optional<VtfExportPlan> plan = PrepareVtfExport(*vtf, files[1], *settings, prompts);
  if (!plan) return kExitFailed;
  JobVerdict verdict = RunConsoleJob(VtfExportWork(std::move(*plan)), prompts);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
