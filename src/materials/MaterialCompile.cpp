// The compile loop of the material page.
#include "materials/MaterialCompile.h"

#include "common/Format.h"
#include "common/Prompts.h"
#include "materials/BatchNames.h"
#include "materials/BuiltInVtex.h"

namespace kw {

// RunVtexJob appends the result straight to the game directory, hence the leading backslash, and
// MaterialRelativeName later cuts "\materialsrc\" off the front by its length, so both forms must
// begin with exactly that text. With the prefix, "props" gives "\materialsrc\models\props".
std::string MaterialSourceFolder(bool modelsPrefix, std::string_view materialsDir) {
  std::string folder = modelsPrefix ? "\\materialsrc\\models\\" : "\\materialsrc\\";
  folder += materialsDir;
  return folder;
}

VtexJob MakeVtexJob(const MaterialPageSettings& values, const std::string& baseImage) {
  VtexJob job;
  job.baseImage = baseImage;
  job.materialSourceFolder = MaterialSourceFolder(values.modelsPrefix, values.materialsDir);
  // An unticked map becomes an empty path even if the page still holds one; ConvertMaterialImages
  // and AddVtexArguments test for that emptiness.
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
  // The glow goes into the base texture's alpha unless it is wanted as its own texture. Without a
  // glow map this stays false, whatever selfIllumTexture says.
  options.glowInBaseAlpha = values.hasGlowMap && !values.selfIllumTexture;
  options.envMap = values.envMap;
  options.replaceVmt = values.replaceVmt;
  options.shader = values.shader;
  options.contrast = values.envmap.contrast;
  options.saturation = values.envmap.saturation;
  options.tint = values.envmap.tint;
  return job;
}

bool ConfirmMaterialDirectory(const MaterialPageSettings& values, Prompts& prompts) {
  return !values.materialsDir.empty() ||
         prompts.Show(
             "No material output directory specified.\r\nDo you want materials in "
             "materials/models dir ?",
             "Warning", PromptIcon::Warning, PromptButtons::OkCancel) != PromptAnswer::Cancel;
}

JobWork MaterialCompileWork(MaterialPageSettings values, VtexTool tool) {
  return [values = std::move(values), tool = std::move(tool)](JobControl& control) {
    auto progress = [&](const std::string& line) { control.Progress(line); };
    progress(StrPrintf("Material Output Dir: %s\r\n", values.materialsDir.c_str()));
    // Two rows of one name make one material, the second replacing the first.
    if (std::string clash = SameTgaNameClash(values.materials); !clash.empty()) {
      control.Output("ERROR: " + clash + "\r\n");
      return JobVerdict::Failure(clash);
    }
    int failed = 0;
    std::string firstFailure;
    for (const std::string& row : values.materials) {
      if (control.StopRequested()) return JobVerdict::Stop("the material compile was stopped");
      progress(StrPrintf("Running VTEX on %s\r\n", row.c_str()));
      VtexJob job = MakeVtexJob(values, row);
      JobVerdict verdict =
          tool.builtIn ? RunBuiltInVtexJob(job, tool, control) : RunVtexJob(job, tool, control);
      control.Output(verdict.Line() + "\r\n");
      if (verdict.outcome == JobOutcome::Stopped) return verdict;
      if (!verdict.Succeeded() && failed++ == 0) firstFailure = row + ": " + verdict.text;
      progress("VTEX COMPLETED !\r\n");
    }
    progress("\r\n");
    const int rows = static_cast<int>(values.materials.size());
    if (failed == 0)
      return JobVerdict::Success(StrPrintf("Compiled %d material%s", rows, rows == 1 ? "" : "s"));
    return JobVerdict::Failure(
        StrPrintf("%d of %d materials failed; the first: %s", failed, rows, firstFailure.c_str()));
  };
}

}  // namespace kw
