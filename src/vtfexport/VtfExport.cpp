// RunVtfExport: the name checks, the vtf2tga run and the conversion.
#include "vtfexport/VtfExport.h"

#include <filesystem>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "materials/ImageConversion.h"
#include "tools/JobToolRun.h"
#include "tools/SdkTools.h"
#include "tools/WrittenFiles.h"

namespace kw {
namespace {

// Position of the last "." of the path's file name part, or npos.
size_t LastDotOfFileName(std::string_view path) {
  size_t nameStart = path.size() - FileNamePart(path).size();
  size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < nameStart ? std::string_view::npos : dot;
}

}  // namespace

std::string DefaultOutputName(std::string_view inputPath) {
  size_t dot = LastDotOfFileName(inputPath);
  if (dot == std::string_view::npos) return std::string(inputPath) + ".tga";
  return std::string(inputPath.substr(0, dot + 1)) + "tga";
}

std::optional<OutputName> SplitOutputName(std::string_view outputPath) {
  size_t dot = LastDotOfFileName(outputPath);
  if (dot == std::string_view::npos) return std::nullopt;
  return OutputName{std::string(outputPath.substr(0, dot + 1)),
                    std::string(outputPath.substr(dot + 1))};
}

std::string TgaPathFor(const OutputName& name) {
  return name.base + (EqualsIgnoringCase(name.extension, "tga") ? name.extension : "tga");
}

std::optional<VtfExportPlan> PrepareVtfExport(std::string_view inputPath,
                                              std::string_view outputPath,
                                              const SettingsStore& settings, Prompts& prompts) {
  std::optional<OutputName> name = SplitOutputName(outputPath);
  if (!name) {
    prompts.Tell(StrPrintf("The output file %.*s has no extension.\r\nPlease name it with the "
                           "format wanted, for example .tga or .png",
                           static_cast<int>(outputPath.size()), outputPath.data()),
                 "VTF2TGA ERROR", PromptIcon::Error);
    return std::nullopt;
  }
  std::optional<ToolCommand> tool = FindSdkTool(settings, prompts, kVtf2TgaTool, "VTF2TGA ERROR");
  if (!tool) return std::nullopt;
  VtfExportPlan plan{*tool, TgaPathFor(*name), std::string(outputPath)};
  plan.command.AddWords(" -nopause -i");
  plan.command.AddQuoted(inputPath);
  plan.command.AddWords(" -o");
  plan.command.AddQuoted(plan.tgaPath);
  return plan;
}

JobWork VtfExportWork(VtfExportPlan plan) {
  return [plan = std::move(plan)](JobControl& control) {
    const std::string folder = std::filesystem::path(plan.tgaPath).parent_path().string();
    const std::string stem(StripExtension(FileNamePart(plan.tgaPath)));
    WrittenFilesWatch watch(folder.empty() ? "." : folder, stem);
    JobToolRun run = RunToolInJob(control, plan.command, {}, false);
    if (std::optional<JobVerdict> ended = VerdictOfRun("vtf2tga", run, plan.command)) return *ended;
    std::string tga;
    for (const std::string& file : watch.Written())
      if (HasExtensionIgnoringCase(file, ".tga") && EqualsIgnoringCase(file, stem + ".tga"))
        tga = folder.empty() ? file : JoinPath(folder, file);
    if (tga.empty()) return JobVerdict::Failure("vtf2tga wrote no " + plan.tgaPath);
    std::string log;
    bool converted = ConvertFromTga(control.JobPrompts(), tga, plan.outputPath, log);
    control.Output(log);
    std::optional<OutputName> name = SplitOutputName(plan.outputPath);
    if (name && EqualsIgnoringCase(name->extension, "tga"))
      return JobVerdict::Success("Exported " + tga);
    if (!converted)
      return JobVerdict::Failure("the TGA could not be converted into " + plan.outputPath);
    return JobVerdict::Success("Exported " + plan.outputPath);
  };
}

}  // namespace kw
