// The vtf2tga export: the name checks (PrepareVtfExport), and the job that runs vtf2tga and
// converts the TGAs it wrote (VtfExportWork).
#include "vtfexport/VtfExport.h"

#include <filesystem>
#include <vector>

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
  // The file name is the tail of the path, so the two sizes give its start. A dot before that
  // belongs to a folder: in "dir.v2/wall" the name starts at 7 and the dot is at 3, so the result
  // is npos.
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
  // Only a missing dot is refused here; "wall." splits into "wall." and an empty extension.
  if (dot == std::string_view::npos) return std::nullopt;
  return OutputName{std::string(outputPath.substr(0, dot + 1)),
                    std::string(outputPath.substr(dot + 1))};
}

std::string TgaPathFor(const OutputName& name) {
  // "wall.TGA" comes back unchanged, so the tool writes the very file that was asked for, while
  // "wall.png" gives "wall.tga", the source of the later conversion.
  return name.base + (EqualsIgnoringCase(name.extension, "tga") ? name.extension : "tga");
}

std::optional<VtfExportPlan> PrepareVtfExport(std::string_view inputPath,
                                              std::string_view outputPath,
                                              const SettingsStore& settings, Prompts& prompts) {
  // Checked before the tool lookup, so a name without an extension ends here with a single
  // message. VtfExportWork relies on this check when it splits the same name again.
  std::optional<OutputName> name = SplitOutputName(outputPath);
  if (!name) {
    // A string_view need not end in a null character, so its length is passed as the precision,
    // which printf takes as an int.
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

namespace {

// The TGAs this run wrote for stem: "stem.tga", or the frames of an animated texture
// ("stem000.tga", "stem001.tga", ...), in order; paths inside folder.
std::vector<std::string> WrittenTgas(const WrittenFilesWatch& watch, const std::string& folder,
                                     const std::string& stem) {
  std::vector<std::string> whole, frames;
  for (const std::string& file : watch.Written()) {
    if (!HasExtensionIgnoringCase(file, ".tga")) continue;
    std::string path = folder.empty() ? file : JoinPath(folder, file);
    (EqualsIgnoringCase(file, stem + ".tga") ? whole : frames).push_back(path);
  }
  // A file named exactly after the stem wins, and the other TGAs count as frames only when there
  // is none. An empty result means that no TGA was written.
  return whole.empty() ? frames : whole;
}

// Where a TGA of the export goes in the format asked for: the output name, or for a frame the
// output name with the frame's number ("wall.png" and "wall002.tga" give "wall002.png").
std::string ConvertedName(const OutputName& output, const std::string& outputStem,
                          const std::string& tga, const std::string& tgaStem) {
  // For "out/wall002.tga" and the stem "wall" this leaves "002". With the output "out/wall.png"
  // the lines below cut "wall" off "out/wall" and join "out/", "wall", "002" and ".png". The TGA's
  // name must be at least as long as the stem, or substr throws.
  std::string number = std::string(StripExtension(FileNamePart(tga))).substr(tgaStem.size());
  std::string base = output.base.substr(0, output.base.size() - 1);  // without its "."
  return base.substr(0, base.size() - outputStem.size()) + outputStem + number + "." +
         output.extension;
}

}  // namespace

JobWork VtfExportWork(VtfExportPlan plan) {
  return [plan = std::move(plan)](JobControl& control) {
    const std::string folder = std::filesystem::path(plan.tgaPath).parent_path().string();
    const std::string stem(StripExtension(FileNamePart(plan.tgaPath)));
    WrittenFilesWatch watch(folder.empty() ? "." : folder, stem, true);
    JobToolRun run = RunToolInJob(control, plan.command, {}, false);
    if (std::optional<JobVerdict> ended = VerdictOfRun("vtf2tga", run, plan.command)) return *ended;
    std::vector<std::string> tgas = WrittenTgas(watch, folder, stem);
    if (tgas.empty()) return JobVerdict::Failure("vtf2tga wrote no " + plan.tgaPath);

    std::optional<OutputName> output = SplitOutputName(plan.outputPath);
    const bool tgaWanted = output && EqualsIgnoringCase(output->extension, "tga");
    std::vector<std::string> made;
    for (const std::string& tga : tgas) {
      std::string destination =
          tgas.size() == 1
              ? plan.outputPath
              : ConvertedName(*output, std::string(StripExtension(FileNamePart(plan.outputPath))),
                              tga, stem);
      if (tgaWanted) {
        made.push_back(tga);
        continue;
      }
      std::string log;
      bool converted = ConvertFromTga(control.JobPrompts(), tga, destination, log);
      control.Output(log);
      if (!converted)
        return JobVerdict::Failure("the TGA could not be converted into " + destination);
      made.push_back(destination);
    }
    if (made.size() == 1) return JobVerdict::Success("Exported " + made.front());
    return JobVerdict::Success(StrPrintf("Exported %d frames: %s to %s",
                                         static_cast<int>(made.size()), made.front().c_str(),
                                         made.back().c_str()));
  };
}

}  // namespace kw
