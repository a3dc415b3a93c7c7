// `kilnworks vtf-export IN.vtf OUT.ext [--sdk DIR]`: the VTF Export page's Extract without the
// window: vtf2tga.exe writes OUT's TGA, which is then converted to OUT's format; prints what the
// page's output box would show, and the verdict.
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
#include "vtfexport/VtfExport.h"

namespace kw::cli {

int RunVtfExportCommand(const std::vector<std::string>& args) {
  const std::string usageLine = UsageOf("vtf-export");
  const char* usage = usageLine.c_str();
  ModelCompileArgs settingsArgs;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--sdk" && i + 1 < args.size()) {
      settingsArgs.sdkDirectory = args[++i];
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
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(settingsArgs);
  ConsolePrompts prompts;
  std::optional<VtfExportPlan> plan = PrepareVtfExport(files[0], files[1], *settings, prompts);
  if (!plan) return kExitFailed;
  JobVerdict verdict = RunConsoleJob(VtfExportWork(std::move(*plan)), prompts, stdout);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
