// The compile loop of the material page.
#include "materials/MaterialCompile.h"

#include "common/Format.h"
#include "common/Prompts.h"

namespace kw {

std::string MaterialSourceFolder(bool modelsPrefix, std::string_view materialsDir) {
  std::string folder = modelsPrefix ? "\\materialsrc\\models\\" : "\\materialsrc\\";
  folder += materialsDir;
  return folder;
}

VtexJob MakeVtexJob(const MaterialPageSettings& values, const std::string& baseImage) {
  VtexJob job;
  job.baseImage = baseImage;
  job.materialSourceFolder = MaterialSourceFolder(values.modelsPrefix, values.materialsDir);
  job.normalMap = values.hasNormalMap ? values.normalMap : std::string();
  job.glowMap = values.hasGlowMap ? values.glowMap : std::string();
  job.specularMap = values.envmap.specularMap;
  MaterialJobOptions& options = job.options;
  options.translucent = values.translucent;
  options.glowMap = values.hasGlowMap;
  options.modelsPrefix = values.modelsPrefix;
  options.baseAlphaEnvMask = values.envmap.diffuseAlphaMask;
  options.normalAlphaEnvMask = values.envmap.normalAlphaMask;
  options.selfIllumAlphaEnvMask = values.envmap.selfIllumAlphaMask;
  options.glowInBaseAlpha = values.hasGlowMap && !values.selfIllumTexture;
  options.envMap = values.envMap;
  options.shader = values.shader;
  options.contrast = values.envmap.contrast;
  options.saturation = values.envmap.saturation;
  options.tint = values.envmap.tint;
  return job;
}

MaterialCompileResult RunMaterialCompile(const MaterialPageSettings& values,
                                         const SettingsStore& settings, Prompts& prompts,
                                         VtexLogView& view, const ProgressLine& progress) {
  MaterialCompileResult result;
  if (values.materialsDir.empty() &&
      prompts.Show("No material output directory specified.\r\nDo you want materials in "
                   "materials/models dir ?",
                   "Warning", PromptIcon::Warning,
                   PromptButtons::OkCancel) == PromptAnswer::Cancel) {
    result.cancelled = true;
    return result;
  }
  auto say = [&](const std::string& line) {
    if (progress) progress(line);
  };
  say(StrPrintf("Material Output Dir: %s\r\n", values.materialsDir.c_str()));
  for (const std::string& row : values.materials) {
    say(StrPrintf("Running VTEX on %s\r\n", row.c_str()));
    VtexJobResult job = RunVtexJob(MakeVtexJob(values, row), settings, prompts, view);
    ++result.jobs;
    if (!job.toolFound || !job.ran || job.images.base.empty()) ++result.failedJobs;
    say("VTEX COMPLETED !\r\n");
  }
  say("\r\n");
  return result;
}

}  // namespace kw
