// RunVtexJob: conversions, the vtex command line, the run and its log.
#include "materials/VtexJob.h"

#include <algorithm>

#include "common/Paths.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageConversion.h"
#include "tools/FormatToolOutput.h"
#include "tools/SdkTools.h"
#include "tools/ToolJob.h"

namespace kw {
namespace {

// The length of "\\materialsrc\\", with which every material source folder begins.
constexpr size_t kMaterialSrcPrefixLength = 13;

bool AnyEnvMask(const MaterialJobOptions& options) {
  return options.baseAlphaEnvMask || options.normalAlphaEnvMask || options.selfIllumAlphaEnvMask;
}

void AddQuotedParam(ToolCommand& command, std::string_view words, std::string_view value) {
  command.AddWords(words);
  command.AddQuoted(value);
}

void AddEnvMapParams(ToolCommand& command, const MaterialJobOptions& options) {
  command.AddWords(" -vmtparam $envmap env_cubemap");
  if (options.baseAlphaEnvMask) command.AddWords(" -vmtparam $basealphaenvmapmask 1");
  if (options.normalAlphaEnvMask) command.AddWords(" -vmtparam $normalmapalphaenvmapmask 1");
  if (options.selfIllumAlphaEnvMask && !options.glowInBaseAlpha)
    command.AddWords(" -vmtparam $selfillum_envmapmask_alpha 1");
  if (!options.contrast.empty())
    AddQuotedParam(command, " -vmtparam $envmapcontrast", options.contrast);
  if (!options.saturation.empty())
    AddQuotedParam(command, " -vmtparam $envmapsaturation", options.saturation);
  if (!options.tint.empty()) command.AddWords(" -vmtparam $envmaptint " + options.tint);
}

}  // namespace

std::string MaterialRelativeName(std::string_view path, std::string_view materialSourceFolder) {
  std::string name(materialSourceFolder);
  name += "/";
  name += FileNamePart(path);
  name.erase(0, std::min(name.size(), kMaterialSrcPrefixLength));
  // Only the file name's own extension goes: a dot in a folder name stays.
  return std::string(StripExtension(name));
}

VtexJobImages ConvertMaterialImages(Prompts& prompts, const VtexJob& job,
                                    std::string_view outputFolder, std::string& log) {
  const MaterialJobOptions& options = job.options;
  VtexJobImages images;
  if (!job.normalMap.empty())
    images.normal =
        options.normalAlphaEnvMask
            ? ConvertToTgaWithAlpha(prompts, job.normalMap, job.specularMap, outputFolder, log)
            : ConvertToTga(prompts, job.normalMap, outputFolder, log);
  if (!job.glowMap.empty())
    images.glow =
        options.selfIllumAlphaEnvMask
            ? ConvertToTgaWithAlpha(prompts, job.glowMap, job.specularMap, outputFolder, log)
            : ConvertToTga(prompts, job.glowMap, outputFolder, log);
  if (!job.specularMap.empty() && !options.normalAlphaEnvMask)
    images.specular = ConvertToTga(prompts, job.specularMap, outputFolder, log);
  if (options.glowInBaseAlpha && !job.glowMap.empty())
    images.base = ConvertToTgaWithAlpha(prompts, job.baseImage, job.glowMap, outputFolder, log);
  else if (options.baseAlphaEnvMask && !job.specularMap.empty())
    images.base = ConvertToTgaWithAlpha(prompts, job.baseImage, job.specularMap, outputFolder, log);
  else
    images.base = ConvertToTga(prompts, job.baseImage, outputFolder, log);
  return images;
}

void AddVtexArguments(ToolCommand& command, const VtexJob& job, const VtexJobImages& images) {
  const MaterialJobOptions& options = job.options;
  command.AddWords(" -nopause");
  if (!options.shader.empty()) command.AddWords(" -shader " + options.shader);
  if (!job.normalMap.empty())
    AddQuotedParam(command, " -vmtparam $bumpmap",
                   MaterialRelativeName(job.normalMap, job.materialSourceFolder));
  if (options.modelsPrefix) command.AddWords(" -vmtparam $model 1");
  if (options.translucent) command.AddWords(" -vmtparam $translucent 1");
  if (options.glowInBaseAlpha) command.AddWords(" -vmtparam $selfillum 1");
  if (options.envMap) AddEnvMapParams(command, options);
  if (!job.specularMap.empty() && !AnyEnvMask(options))
    AddQuotedParam(command, " -vmtparam $envmapmask",
                   MaterialRelativeName(job.specularMap, job.materialSourceFolder));
  if (options.glowMap && !job.glowMap.empty() && !options.glowInBaseAlpha)
    AddQuotedParam(command, " -vmtparam $selfillumtexture",
                   MaterialRelativeName(job.glowMap, job.materialSourceFolder));
  command.AddQuoted(images.base);
  if (!images.normal.empty()) command.AddQuoted(images.normal);
  if (!images.glow.empty() && !options.glowInBaseAlpha) command.AddQuoted(images.glow);
  if (!images.specular.empty() && !AnyEnvMask(options)) command.AddQuoted(images.specular);
}

VtexJobResult RunVtexJob(const VtexJob& job, const SettingsStore& settings, Prompts& prompts,
                         VtexLogView& view) {
  VtexJobResult result;
  std::string game = settings.GetProfileString(settings::kKilnworks, settings::kGameDirectory);
  std::string outputFolder = game + job.materialSourceFolder;
  result.images = ConvertMaterialImages(prompts, job, outputFolder, result.log);

  std::optional<ToolCommand> tool = FindSdkTool(settings, prompts, kVtexTool, "VTEX ERROR");
  if (!tool) return result;
  result.toolFound = true;

  ToolJob run;
  run.command = *tool;
  AddVtexArguments(run.command, job, result.images);
  run.prompts = &prompts;
  result.commandLine = run.command.commandLine();

  view.BeginRun();
  const std::string& log = result.log;
  const std::string& commandLine = result.commandLine;
  WaitForToolJob(run, view.Progress(), [&](std::string_view, std::string_view soFar) {
    view.ShowText(FormatToolOutput(log, commandLine, soFar, true));
  });
  result.ran = run.status == ToolRunStatus::Finished;
  result.text = FormatToolOutput(log, commandLine, run.output, true);
  view.EndRun(result.text);
  return result;
}

}  // namespace kw
