// `kilnworks vtex IMAGE [MORE ...] [options]`: the Material Compile page's Compile without the
// window. The material is made from the options alone, never from what the page last held (its
// normal map, envmap or tint would be applied to every image without a word); only the folders
// (--sdk, --game, --materials) fall back to the settings, as for every command. Prints the options
// used, then the log window's text as it grows (the progress lines and each row's log with its
// verdict) and the verdict.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/ModelCompileCli.h"
#include "common/SettingsKeys.h"
#include "materials/MaterialCompile.h"

namespace kw::cli {
namespace {

struct VtexArgs {
  ModelCompileArgs directories;  // --sdk, --game, --materials
  std::vector<std::string> images;
  std::optional<std::string> shader, normal, glow, specular;
  std::optional<std::string> contrast, saturation, tint;
  std::optional<bool> modelsPrefix;
  bool translucent = false;
  bool selfIllumTexture = false;
  bool envMap = false;
  bool replaceVmt = false;
  bool builtIn = false;  // the built-in compiler instead of vtex.exe
};

bool TakesValue(const std::string& option) {
  for (const char* name : {"--materials", "--shader", "--normal", "--glow", "--specular", "--sdk",
                           "--game", "--envmap-contrast", "--envmap-saturation", "--envmap-tint"})
    if (option == name) return true;
  return false;
}

bool Refuse(const char* text, const std::string& arg) {
  std::fprintf(stderr, text, arg.c_str());
  std::fprintf(stderr, "\n");
  PrintUsage("vtex");
  return false;
}

bool ApplyOption(VtexArgs& parsed, const std::string& option, const std::string& value) {
  if (option == "--materials")
    parsed.directories.materialDirectory = value;
  else if (option == "--sdk")
    parsed.directories.sdkDirectory = value;
  else if (option == "--game")
    parsed.directories.gameDirectory = value;
  else if (option == "--shader")
    parsed.shader = value;
  else if (option == "--normal")
    parsed.normal = value;
  else if (option == "--glow")
    parsed.glow = value;
  else if (option == "--specular")
    parsed.specular = value;
  else if (option == "--time-limit") {
    parsed.directories.timeLimitSeconds = ParseTimeLimit(value);
    if (!parsed.directories.timeLimitSeconds) return Refuse("%s needs whole seconds", option);
  } else if (option == "--envmap-contrast")
    parsed.contrast = value;
  else if (option == "--envmap-saturation")
    parsed.saturation = value;
  else if (option == "--envmap-tint")
    parsed.tint = value;
  else if (option == "--translucent")
    parsed.translucent = true;
  else if (option == "--selfillum-texture")
    parsed.selfIllumTexture = true;
  else if (option == "--envmap")
    parsed.envMap = true;
  else if (option == "--replace-vmt")
    parsed.replaceVmt = true;
  else if (option == "--built-in")
    parsed.builtIn = true;
  else if (option == "--map-textures")
    parsed.modelsPrefix = false;
  else if (option == "--model-textures")
    parsed.modelsPrefix = true;
  else
    return Refuse("Unknown option %s", option);
  return true;
}

std::optional<VtexArgs> ParseVtexArgs(const std::vector<std::string>& args) {
  VtexArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      parsed.images.push_back(arg);
      continue;
    }
    std::string value;
    if (TakesValue(arg)) {
      if (i + 1 >= args.size()) {
        Refuse("%s needs a value", arg);
        return std::nullopt;
      }
      value = args[++i];
    }
    if (!ApplyOption(parsed, arg, value)) return std::nullopt;
  }
  if (parsed.images.empty()) {
    Refuse("%sno image given", "");
    return std::nullopt;
  }
  // On the page ticking one of these boxes clears the other.
  if (parsed.translucent && parsed.glow) {
    Refuse("%s--translucent and --glow exclude each other", "");
    return std::nullopt;
  }
  return parsed;
}

// The material's values from the options alone; the page's defaults where an option is not given.
MaterialPageSettings PageValues(const SettingsStore& settings, const VtexArgs& parsed) {
  MaterialPageSettings values;
  values.materialsDir = settings.Get(settings::kMaterialsDir);
  values.materials = parsed.images;
  if (parsed.shader) values.shader = *parsed.shader;
  if (parsed.modelsPrefix) values.modelsPrefix = *parsed.modelsPrefix;
  if (parsed.normal) {
    values.hasNormalMap = true;
    values.normalMap = *parsed.normal;
  }
  if (parsed.glow) {
    values.hasGlowMap = true;
    values.glowMap = *parsed.glow;
  }
  values.translucent = parsed.translucent;
  values.selfIllumTexture = parsed.selfIllumTexture;
  values.envMap = parsed.envMap;
  values.replaceVmt = parsed.replaceVmt;
  if (parsed.specular) values.envmap.specularMap = *parsed.specular;
  if (parsed.contrast) values.envmap.contrast = *parsed.contrast;
  if (parsed.saturation) values.envmap.saturation = *parsed.saturation;
  if (parsed.tint) values.envmap.tint = *parsed.tint;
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
  std::optional<VtexArgs> parsed = ParseVtexArgs(args);
  if (!parsed) return kExitUsage;
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(parsed->directories);
  MaterialPageSettings values = PageValues(*settings, *parsed);
  std::printf("%s\n", UsedOptions(values).c_str());
  std::fflush(stdout);
  ConsolePrompts prompts;
  if (!ConfirmMaterialDirectory(values, prompts)) return kExitFailed;
  VtexTool tool = LocateVtex(*settings);
  if (parsed->builtIn) tool.builtIn = true;
  JobVerdict verdict =
      RunConsoleJob(MaterialCompileWork(std::move(values), std::move(tool)), prompts, stdout);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
