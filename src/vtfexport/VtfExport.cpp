// RunVtfExport: the name checks, the vtf2tga run and the conversion.
#include "vtfexport/VtfExport.h"

#include "common/Format.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "materials/ImageConversion.h"
#include "tools/FormatToolOutput.h"
#include "tools/SdkTools.h"
#include "tools/ToolJob.h"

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

VtfExportResult RunVtfExport(std::string_view inputPath, std::string_view outputPath,
                             const SettingsStore& settings, Prompts& prompts,
                             const VtfLiveText& live) {
  VtfExportResult result;
  std::optional<OutputName> name = SplitOutputName(outputPath);
  if (!name) {
    prompts.Tell(StrPrintf("The output file %.*s has no extension.\r\nPlease name it with the "
                           "format wanted, for example .tga or .png",
                           static_cast<int>(outputPath.size()), outputPath.data()),
                 "VTF2TGA ERROR", PromptIcon::Error);
    return result;
  }
  std::optional<ToolCommand> tool = FindSdkTool(settings, prompts, kVtf2TgaTool, "VTF2TGA ERROR");
  if (!tool) return result;
  result.started = true;

  std::string tgaPath = TgaPathFor(*name);
  ToolJob job;
  job.command = *tool;
  job.command.AddWords(" -nopause -i");
  job.command.AddQuoted(inputPath);
  job.command.AddWords(" -o");
  job.command.AddQuoted(tgaPath);
  job.prompts = &prompts;
  result.commandLine = job.command.commandLine();

  WaitForToolJob(job, nullptr, [&](std::string_view, std::string_view soFar) {
    if (live) live(FormatToolOutput({}, result.commandLine, soFar, false));
  });
  result.ran = job.status == ToolRunStatus::Finished;
  result.text = FormatToolOutput({}, result.commandLine, job.output, false);
  if (live) live(result.text);
  result.tgaWritten = PathExists(tgaPath);
  result.converted = ConvertFromTga(prompts, tgaPath, outputPath, result.text);
  return result;
}

}  // namespace kw
