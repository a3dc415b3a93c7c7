// `kilnworks vtf-export IN.vtf|IN.vmt OUT.ext [--mip N] [--vtf2tga [--sdk DIR]]`: the VTF Export
// page's Extract without the window. The texture is read here and every frame and face of the
// mip level written in OUT's format; with --vtf2tga, vtf2tga.exe writes OUT's TGA, which is then
// converted. Prints what the page's output box would show, and the verdict.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/ModelCompileCli.h"
#include "common/Paths.h"
#include "vtfexport/BuiltInExport.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/VtfExport.h"

namespace kw::cli {

int RunVtfExportCommand(const std::vector<std::string>& args) {
  const std::string usageLine = UsageOf("vtf-export");
  const char* usage = usageLine.c_str();
  ModelCompileArgs settingsArgs;
  std::vector<std::string> files;
  bool sdkTool = false;
  uint32_t mip = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--sdk" && i + 1 < args.size()) {
      settingsArgs.sdkDirectory = args[++i];
    } else if (args[i] == "--vtf2tga") {
      sdkTool = true;
    } else if (args[i] == "--mip" && i + 1 < args.size()) {
      const std::string& n = args[++i];
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), mip);
      if (ec != std::errc() || end != n.data() + n.size()) {
        std::fprintf(stderr, "--mip takes a number, not %s\nUsage: %s\n", n.c_str(), usage);
        return kExitUsage;
      }
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "Unknown option %s\nUsage: %s\n", args[i].c_str(), usage);
      return kExitUsage;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "Usage: %s\n", usage);
    return kExitUsage;
  }
  ConsolePrompts prompts;
  if (!sdkTool) {
    JobVerdict verdict =
        RunConsoleJob(BuiltInExportWork({files[0], files[1], mip}), prompts, stdout);
    return verdict.Succeeded() ? kExitOk : kExitFailed;
  }
  // vtf2tga reads only VTFs: a material is turned into its texture first.
  Result<std::string> vtf = VtfOfInput(files[0]);
  if (!vtf) {
    std::fprintf(stderr, "%s\n", vtf.error().c_str());
    return kExitFailed;
  }
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(settingsArgs);
  std::optional<VtfExportPlan> plan = PrepareVtfExport(*vtf, files[1], *settings, prompts);
  if (!plan) return kExitFailed;
  JobVerdict verdict = RunConsoleJob(VtfExportWork(std::move(*plan)), prompts, stdout);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
