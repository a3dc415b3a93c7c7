// `kilnworks vtex IMAGE [MORE ...] [options]`: the Material Compile page's Compile without the
// window. The material is made from the options alone, never from what the page last held (its
// normal map, envmap or tint would be applied to every image without a word); only the folders
// (--sdk, --game, --materials) fall back to the settings, as for every command. Prints the options
// used, then the log window's text as it grows (the progress lines and each row's log with its
// verdict) and the verdict.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommandSettings.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "common/SettingsKeys.h"
#include "materials/MaterialCompile.h"

namespace kw::cli {
namespace {

// The material's values from the options alone; the page's defaults where an option is not given.
MaterialPageSettings PageValues(const SettingsStore& settings, const ParsedArgs& args) {
  MaterialPageSettings values;
  values.materialsDir = settings.Get(settings::kMaterialsDir);
  values.materials = args.Operands();
  values.shader = args.Value("--shader", values.shader);
  if (args.Has("--map-textures")) values.modelsPrefix = false;
  if (args.Has("--model-textures")) values.modelsPrefix = true;
  values.hasNormalMap = args.Has("--normal");
  values.normalMap = args.Value("--normal", values.normalMap);
  values.hasGlowMap = args.Has("--glow");
  values.glowMap = args.Value("--glow", values.glowMap);
  values.translucent = args.Has("--translucent");
  values.selfIllumTexture = args.Has("--selfillum-texture");
  values.envMap = args.Has("--envmap");
  values.replaceVmt = args.Has("--replace-vmt");
  values.envmap.specularMap = args.Value("--specular", values.envmap.specularMap);
  values.envmap.contrast = args.Value("--envmap-contrast", values.envmap.contrast);
  values.envmap.saturation = args.Value("--envmap-saturation", values.envmap.saturation);
  values.envmap.tint = args.Value("--envmap-tint", values.envmap.tint);
  return values;
}

void AddOption(std::string& line, const char* option, const std::string& value = {}) {
  line += ' ';
  line += option;
  if (!value.empty()) line += " \"" + value + "\"";
}

// The options the run uses, as a command line that would give the same materials.
std::string UsedOptions(const MaterialPageSettings& v) {
  std::string line = "vtex options:";
  AddOption(line, "--materials", v.materialsDir);
  AddOption(line, "--shader", v.shader);
  AddOption(line, v.modelsPrefix ? "--model-textures" : "--map-textures");
  if (v.hasNormalMap) AddOption(line, "--normal", v.normalMap);
  if (v.hasGlowMap) AddOption(line, "--glow", v.glowMap);
  if (v.selfIllumTexture) AddOption(line, "--selfillum-texture");
  if (v.translucent) AddOption(line, "--translucent");
  if (!v.envmap.specularMap.empty()) AddOption(line, "--specular", v.envmap.specularMap);
  if (v.envMap) AddOption(line, "--envmap");
  if (!v.envmap.contrast.empty()) AddOption(line, "--envmap-contrast", v.envmap.contrast);
  if (!v.envmap.saturation.empty()) AddOption(line, "--envmap-saturation", v.envmap.saturation);
  if (!v.envmap.tint.empty()) AddOption(line, "--envmap-tint", v.envmap.tint);
  if (v.replaceVmt) AddOption(line, "--replace-vmt");
  return line;
}

}  // namespace

int RunVtexCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("vtex", args, parsed)) return *done;
  std::unique_ptr<SettingsStore> settings = OpenCommandSettings(parsed);
  MaterialPageSettings values = PageValues(*settings, parsed);
  std::printf("%s\n", UsedOptions(values).c_str());
  std::fflush(stdout);
  ConsolePrompts prompts;
  if (!ConfirmMaterialDirectory(values, prompts)) return kExitFailed;
  VtexTool tool = LocateVtex(*settings);
  if (parsed.Has("--built-in")) tool.builtIn = true;
  JobVerdict verdict =
      RunConsoleJob(MaterialCompileWork(std::move(values), std::move(tool)), prompts);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
