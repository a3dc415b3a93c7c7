// `kilnworks vtex IMAGE [MORE ...] [options]`: the Material Compile page's Compile without the
// window. The page's settings are used as the person left them; each option below overrides one
// of them for this run only (nothing is written back). Prints the log window's text as it grows
// (the progress lines and each row's log with its verdict) and the verdict.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/ModelCompileCli.h"
#include "materials/MaterialCompile.h"

namespace kw::cli {
namespace {

struct VtexArgs {
  ModelCompileArgs directories;  // --sdk, --game, --materials
  std::vector<std::string> images;
  std::optional<std::string> shader, normal, glow, specular;
  std::optional<bool> modelsPrefix;
  bool translucent = false;
  bool selfIllumTexture = false;
  bool envMap = false;
  bool replaceVmt = false;
  bool builtIn = false;  // the built-in compiler instead of vtex.exe
};

bool TakesValue(const std::string& option) {
  for (const char* name :
       {"--materials", "--shader", "--normal", "--glow", "--specular", "--sdk", "--game"})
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

// The page's values as stored, with the command line's choices on top.
MaterialPageSettings PageValues(const SettingsStore& settings, const VtexArgs& parsed) {
  MaterialPageSettings values = ReadMaterialSettings(settings);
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
    values.translucent = false;
  }
  if (parsed.translucent) {
    values.translucent = true;
    values.hasGlowMap = false;
  }
  if (parsed.selfIllumTexture) values.selfIllumTexture = true;
  if (parsed.envMap) values.envMap = true;
  if (parsed.replaceVmt) values.replaceVmt = true;
  if (parsed.specular) values.envmap.specularMap = *parsed.specular;
  return values;
}

}  // namespace

int RunVtexCommand(const std::vector<std::string>& args) {
  std::optional<VtexArgs> parsed = ParseVtexArgs(args);
  if (!parsed) return kExitUsage;
  std::unique_ptr<SettingsStore> settings = OpenModelCompileSettings(parsed->directories);
  MaterialPageSettings values = PageValues(*settings, *parsed);
  ConsolePrompts prompts;
  if (!ConfirmMaterialDirectory(values, prompts)) return kExitFailed;
  VtexTool tool = LocateVtex(*settings);
  if (parsed->builtIn) tool.builtIn = true;
  JobVerdict verdict =
      RunConsoleJob(MaterialCompileWork(std::move(values), std::move(tool)), prompts, stdout);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
