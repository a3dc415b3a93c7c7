// One vtex job: the base image and its companion maps become TGAs in the game's materialsrc tree,
// vtex.exe runs on them with the material's parameters, and the run's log is shown in the
// "VTEX Log Dialog" window (or whatever view the caller gives).
#pragma once

#include <string>
#include <string_view>

#include "tools/ToolCommand.h"

namespace kw {

class Prompts;
class SettingsStore;
class ToolProgress;

struct MaterialJobOptions {
  bool translucent = false;
  bool glowMap = false;  // "Has Glow Map"
  bool modelsPrefix = false;
  bool baseAlphaEnvMask = false;
  bool normalAlphaEnvMask = false;
  bool selfIllumAlphaEnvMask = false;
  bool glowInBaseAlpha = false;  // "Has Glow Map" without "Use $selfillumtexture"
  bool envMap = false;
  std::string shader;
  std::string contrast;
  std::string saturation;
  std::string tint;
};

struct VtexJob {
  std::string baseImage;
  std::string materialSourceFolder;  // "\\materialsrc\\models\\<dir>" or "\\materialsrc\\<dir>"
  std::string normalMap;             // each map may be empty
  std::string specularMap;
  std::string glowMap;
  MaterialJobOptions options;
};

// The TGAs the conversions produced; empty where a map was not given or failed.
struct VtexJobImages {
  std::string base;
  std::string normal;
  std::string glow;
  std::string specular;
};

// Where the job's log goes: the page's log window, or the command line's output.
class VtexLogView {
 public:
  virtual ~VtexLogView() = default;
  // Before the run: the window is made ready (created on first use), emptied, centred, shown.
  virtual void BeginRun() = 0;
  virtual ToolProgress* Progress() = 0;
  // The whole text so far, called as output arrives.
  virtual void ShowText(const std::string& text) = 0;
  // The final text once vtex has ended (the window is centred and shown again).
  virtual void EndRun(const std::string& text) = 0;
};

struct VtexJobResult {
  std::string log;  // the conversion lines: the leading text of the log
  VtexJobImages images;
  bool toolFound = false;
  bool ran = false;  // vtex was started and has ended (its own errors are not judged)
  std::string commandLine;
  std::string text;  // the final log window text
};

// The name vtex writes into the material for a companion map: the path's file name under the
// folder below materialsrc, without its extension ("models\\props/wood_n").
std::string MaterialRelativeName(std::string_view path, std::string_view materialSourceFolder);

// The conversions, in their order, into outputFolder.
VtexJobImages ConvertMaterialImages(Prompts& prompts, const VtexJob& job,
                                    std::string_view outputFolder, std::string& log);

// Appends vtex's arguments to the command that starts with the tool's path.
void AddVtexArguments(ToolCommand& command, const VtexJob& job, const VtexJobImages& images);

// The whole job; "SDKDirectory" and "GameDirectory" are read from the settings.
VtexJobResult RunVtexJob(const VtexJob& job, const SettingsStore& settings, Prompts& prompts,
                         VtexLogView& view);

}  // namespace kw
