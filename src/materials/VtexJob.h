// One vtex job: the base image and its companion maps become TGAs in the game's materialsrc tree,
// vtex.exe runs on them with the material's parameters, and the run's log is shown in the
// "VTEX Log Dialog" window (or whatever view the caller gives).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/JobControl.h"
#include "materials/ImageSize.h"
#include "tools/ToolCommand.h"

namespace kw {

class Prompts;
class SettingsStore;

struct MaterialJobOptions {
  bool translucent = false;
  bool glowMap = false;  // "Has Glow Map"
  bool modelsPrefix = false;
  bool baseAlphaEnvMask = false;
  bool normalAlphaEnvMask = false;
  bool selfIllumAlphaEnvMask = false;
  bool glowInBaseAlpha = false;  // "Has Glow Map" without "Use $selfillumtexture"
  bool envMap = false;
  bool replaceVmt = false;  // "Replace existing .vmt": vtex keeps a material that exists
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

// What a vtex job takes from the settings, read on the window's thread before the job starts.
struct VtexTool {
  ToolCommand command;  // vtex.exe from "SDKDirectory" (checked when a row runs)
  std::string gameDirectory;
  ImageLimits limits;    // "MaxImagePixels"
  bool builtIn = false;  // "MaterialCompiler" 1: the built-in compiler instead of vtex.exe
};
VtexTool LocateVtex(const SettingsStore& settings);

// A vector value of a material as the material must hold it: several numbers get the brackets a
// material reads a vector by (".8 .8 1" -> "[.8 .8 1]"); one already in "[...]" or "{...}", and a
// single number, stay as typed (without the blanks around them).
std::string MaterialVector(std::string_view typed);

// The name vtex writes into the material for a companion map: the path's file name under the
// folder below materialsrc, without its extension ("models\\props/wood_n").
std::string MaterialRelativeName(std::string_view path, std::string_view materialSourceFolder);

// The conversions, in their order, into outputFolder; the normal map's TGA gets the settings
// file that makes vtex compile it as a normal map.
VtexJobImages ConvertMaterialImages(Prompts& prompts, const VtexJob& job,
                                    std::string_view outputFolder, std::string& log,
                                    const ImageLimits& limits = {});

// Appends the base texture's vtex arguments (the shader, the material's parameters, its TGA) to
// the command that starts with the tool's path.
void AddVtexArguments(ToolCommand& command, const VtexJob& job, const VtexJobImages& images);

// The companion maps' TGAs (normal, glow as its own texture, specular without a mask): vtex
// compiles them in a run of their own, without -shader, so that no material is made for them.
std::vector<std::string> CompanionTgas(const VtexJob& job, const VtexJobImages& images);

// The textures vtex writes for the TGAs of a run, relative to <game>/materials without their
// extension ("models/props/wood"), in the order of the command line.
std::vector<std::string> ExpectedTextures(const VtexJob& job, const VtexJobImages& images);

// One row on the job's worker: the conversions into <game> + materialSourceFolder, the check for
// vtex.exe ("VTEX ERROR"), the run with the row's log (conversion lines, command line, output),
// and the row's verdict: failed when the base image could not be converted, the run did not end
// with status 0, or vtex did not write every texture; else "Compiled materials/<name>.vtf".
JobVerdict RunVtexJob(const VtexJob& job, const VtexTool& tool, JobControl& control);

}  // namespace kw
