// RunVtexJob: conversions, the vtex command line, the run and its log.
#include "materials/VtexJob.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageConversion.h"
#include "materials/NormalMapSettings.h"
#include "tools/JobToolRun.h"
#include "tools/SdkTools.h"
#include "tools/WrittenFiles.h"

namespace kw {
namespace {

// The length of "\\materialsrc\\", with which every material source folder begins.
constexpr size_t kMaterialSrcPrefixLength = 13;

// With a mask option set, the specular map is not compiled as a texture of its own.
// AddVtexArguments, CompanionTgas and ExpectedTextures all ask here and must go on agreeing.
bool AnyEnvMask(const MaterialJobOptions& options) {
  return options.baseAlphaEnvMask || options.normalAlphaEnvMask || options.selfIllumAlphaEnvMask;
}

// The words may hold several arguments, while the value stays a single one even with spaces in it.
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
  // A tint of three values ("[1 0.5 0.5]") is one value: vtex must not take its parts for files.
  if (!options.tint.empty())
    AddQuotedParam(command, " -vmtparam $envmaptint", MaterialVector(options.tint));
}

}  // namespace

std::string MaterialVector(std::string_view typed) {
  const size_t first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(typed);
  const size_t last = typed.find_last_not_of(" \t");
  std::string_view value = typed.substr(first, last - first + 1);
  // A material reads "[r g b]" (or "{r g b}" in 0..255) as a vector; bare numbers would be taken
  // for the first one alone.
  if (value.front() == '[' || value.front() == '{') return std::string(value);
  if (value.find_first_of(" \t") == std::string_view::npos) return std::string(value);
  // Appended, not "[" + string: gcc 12 at -O3 takes the prefix insert for an overlapping copy.
  return std::string("[").append(value).append("]");
}

// Builds the name a .vmt uses for a texture: relative to the materials folder and without
// extension. "C:/art/wall_n.tga" with "\materialsrc\models\props" becomes
// "\materialsrc\models\props/wall_n.tga", and cutting 13 characters and the extension leaves
// "models\props/wall_n". The folder must begin with "\materialsrc\", or the cut takes part of the
// real name.
std::string MaterialRelativeName(std::string_view path, std::string_view materialSourceFolder) {
  std::string name(materialSourceFolder);
  name += "/";
  name += FileNamePart(path);
  name.erase(0, std::min(name.size(), kMaterialSrcPrefixLength));
  // Only the file name's own extension goes: a dot in a folder name stays.
  return std::string(StripExtension(name));
}

// Each field of the result is the path of a TGA, or empty when that map is not in use or its
// conversion failed. The later steps go by these paths, so a map without a TGA is neither given to
// vtex nor expected as a texture.
VtexJobImages ConvertMaterialImages(Prompts& prompts, const VtexJob& job,
                                    std::string_view outputFolder, std::string& log,
                                    const ImageLimits& limits) {
  const MaterialJobOptions& options = job.options;
  VtexJobImages images;
  if (!job.normalMap.empty())
    images.normal = options.normalAlphaEnvMask
                        ? ConvertToTgaWithAlpha(prompts, job.normalMap, job.specularMap,
                                                outputFolder, log, limits)
                        : ConvertToTga(prompts, job.normalMap, outputFolder, log, limits);
  if (!job.glowMap.empty())
    images.glow = options.selfIllumAlphaEnvMask
                      ? ConvertToTgaWithAlpha(prompts, job.glowMap, job.specularMap, outputFolder,
                                              log, limits)
                      : ConvertToTga(prompts, job.glowMap, outputFolder, log, limits);
  // With the normal alpha mask the specular map already travels in the normal map's TGA and needs
  // none of its own.
  if (!job.specularMap.empty() && !options.normalAlphaEnvMask)
    images.specular = ConvertToTga(prompts, job.specularMap, outputFolder, log, limits);
  // The base texture has one alpha channel, so at most one map can go into it: the glow comes
  // first, then the specular mask, and otherwise the base image is converted alone.
  if (options.glowInBaseAlpha && !job.glowMap.empty())
    images.base =
        ConvertToTgaWithAlpha(prompts, job.baseImage, job.glowMap, outputFolder, log, limits);
  else if (options.baseAlphaEnvMask && !job.specularMap.empty())
    images.base =
        ConvertToTgaWithAlpha(prompts, job.baseImage, job.specularMap, outputFolder, log, limits);
  else
    images.base = ConvertToTga(prompts, job.baseImage, outputFolder, log, limits);
  // This needs the path of the converted TGA, and must be done before vtex runs, since vtex reads
  // the file beside the TGA.
  if (!images.normal.empty()) WriteNormalMapSettings(images.normal, log);
  return images;
}

// Builds the command for the base texture's run, whose parameters end up in the material. The maps
// are only named here, by their material-relative names; their TGAs are compiled by the second run
// in RunVtexJob.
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
  // The glow is named as a texture only when it is one: ticked, with a path, and not already in
  // the base alpha, which $selfillum covers above.
  if (options.glowMap && !job.glowMap.empty() && !options.glowInBaseAlpha)
    AddQuotedParam(command, " -vmtparam $selfillumtexture",
                   MaterialRelativeName(job.glowMap, job.materialSourceFolder));
  command.AddQuoted(images.base);
}

// The conditions here must match those in ExpectedTextures. A map expected there but left out here
// would fail the job for a texture that no run was asked to make.
std::vector<std::string> CompanionTgas(const VtexJob& job, const VtexJobImages& images) {
  std::vector<std::string> tgas;
  if (!images.normal.empty()) tgas.push_back(images.normal);
  if (!images.glow.empty() && !job.options.glowInBaseAlpha) tgas.push_back(images.glow);
  if (!images.specular.empty() && !AnyEnvMask(job.options)) tgas.push_back(images.specular);
  return tgas;
}

namespace {

// Removes the material (materialPath + ".vmt", found without regard to letter case) so that
// vtex writes it anew: vtex keeps a material that exists.
void RemoveMaterialFile(const std::string& materialPath, std::string& log) {
  std::optional<std::string> vmt = FindFileIgnoringCase(materialPath + ".vmt");
  if (!vmt) return;
  std::error_code error;
  // A failed removal is logged and does not end the job.
  if (std::filesystem::remove(*vmt, error))
    log += "Replacing " + *vmt + "\r\n";
  else
    log += "ERROR: cannot remove " + *vmt + " to replace it: " + error.message() + "\r\n";
}

// The textures vtex said it left as they were ("SUCCESS: <path>.vtf is up-to-date": it skips a
// TGA that is not newer than its texture), as lower-case paths with "/".
void NoteUpToDate(std::string_view line, std::vector<std::string>& upToDate) {
  constexpr std::string_view kSuffix = ".vtf is up-to-date";
  // The length is tested first because the subtraction is unsigned and would wrap on a shorter
  // line. The match is exact, so the line must arrive without its line ending.
  if (line.size() < kSuffix.size() || line.substr(line.size() - kSuffix.size()) != kSuffix) return;
  // A leading "SUCCESS: " stays in the stored text, which does no harm as TextureIsCurrent
  // compares only the end: "SUCCESS: C:\hl2\materials\Wall.vtf is up-to-date" is kept as "success:
  // c:/hl2/materials/wall".
  std::string path = ToForwardSlashes(line.substr(0, line.size() - kSuffix.size()));
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  upToDate.push_back(path);
}

// A texture is there when this run wrote it or vtex said it is up to date.
bool TextureIsCurrent(const WrittenFilesWatch& watch, std::string texture,
                      const std::vector<std::string>& upToDate) {
  // The watch was made for this one texture, so any .vtf it reports will do.
  for (const std::string& file : watch.Written())
    if (HasExtensionIgnoringCase(file, ".vtf")) return true;
  for (char& c : texture) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The slash in front makes the match start at a whole folder name, so "/mymaterials/wall" does
  // not pass for "/materials/wall".
  const std::string ending = "/materials/" + texture;
  return std::any_of(upToDate.begin(), upToDate.end(), [&](const std::string& path) {
    return path.size() >= ending.size() && path.substr(path.size() - ending.size()) == ending;
  });
}

}  // namespace

VtexTool LocateVtex(const SettingsStore& settings) {
  return {LocateSdkTool(settings, kVtexTool), settings.Get(settings::kGameDirectory),
          ImageLimitsFromSettings(settings), settings.Get(settings::kMaterialCompiler) == 1};
}

// Names the textures the two runs should leave, relative to the materials folder, with "/" and no
// extension: "\materialsrc\models\props" and "wall.tga" give "models/props/wall". The base texture
// must stay first, as RunVtexJob takes front() for the material file and the success message.
std::vector<std::string> ExpectedTextures(const VtexJob& job, const VtexJobImages& images) {
  std::string folder = ToForwardSlashes(job.materialSourceFolder);
  folder.erase(0, std::min(folder.size(), kMaterialSrcPrefixLength));
  std::vector<std::string> textures;
  auto expect = [&](const std::string& tga) {
    textures.push_back(JoinPath(folder, StripExtension(FileNamePart(ToForwardSlashes(tga)))));
  };
  expect(images.base);
  if (!images.normal.empty()) expect(images.normal);
  if (!images.glow.empty() && !job.options.glowInBaseAlpha) expect(images.glow);
  if (!images.specular.empty() && !AnyEnvMask(job.options)) expect(images.specular);
  return textures;
}

JobVerdict RunVtexJob(const VtexJob& job, const VtexTool& tool, JobControl& control) {
  std::string log;
  VtexJobImages images = ConvertMaterialImages(
      control.JobPrompts(), job, tool.gameDirectory + job.materialSourceFolder, log, tool.limits);
  // Only a missing base image ends the job; a map that failed to convert is simply left out of
  // what follows.
  if (images.base.empty()) {
    // The conversion lines are still held in log at this point. They otherwise leave through the
    // base run below, so a return before that run has to put them out itself.
    control.Output(log);
    return JobVerdict::Failure(job.baseImage + " could not be converted; vtex was not run");
  }
  if (!CheckSdkTool(tool.command, control.JobPrompts(), "VTEX ERROR")) {
    control.Output(log);
    return JobVerdict::Failure("vtex.exe was not found");
  }
  const std::string materials = JoinPath(tool.gameDirectory, "materials");
  std::vector<std::string> expected = ExpectedTextures(job, images);
  std::vector<WrittenFilesWatch> watches;
  // The watches are made before either run, so that they can tell what the runs wrote, and in the
  // order of expected, since the check at the end pairs them by index.
  for (const std::string& texture : expected) watches.emplace_back(materials, texture);
  // The old material is removed only after the conversion and the tool check have passed, so a job
  // that ends at either leaves it in place.
  if (job.options.replaceVmt) RemoveMaterialFile(JoinPath(materials, expected.front()), log);

  // The base texture's run makes the material; the companion maps' run makes textures only
  // (without -shader vtex writes no .vmt for them).
  ToolCommand base = tool.command;
  AddVtexArguments(base, job, images);
  // Both runs add to this one list through the lambda's reference, and the final check reads it
  // after the second.
  std::vector<std::string> upToDate;
  auto noteUpToDate = [&](std::string_view line) { NoteUpToDate(line, upToDate); };
  JobToolRun run = RunToolInJob(control, base, log, true, noteUpToDate);
  // A verdict here means the run itself ended the job; none means go on to the maps.
  if (std::optional<JobVerdict> ended = VerdictOfRun("vtex", run, base)) return *ended;
  if (std::vector<std::string> companions = CompanionTgas(job, images); !companions.empty()) {
    // Starts again from the bare tool command, so that none of the base run's material parameters
    // carry over.
    ToolCommand maps = tool.command;
    maps.AddWords(" -nopause");
    for (const std::string& tga : companions) maps.AddQuoted(tga);
    JobToolRun mapsRun = RunToolInJob(control, maps, {}, true, noteUpToDate);
    if (std::optional<JobVerdict> ended = VerdictOfRun("vtex", mapsRun, maps)) return *ended;
  }
  // A run that ended well is not enough: each expected texture must have been written or reported
  // up to date. The first one missing is named in the verdict.
  for (size_t i = 0; i < expected.size(); ++i)
    if (!TextureIsCurrent(watches[i], expected[i], upToDate))
      return JobVerdict::Failure("vtex wrote no materials/" + expected[i] + ".vtf");
  std::string made = "Compiled materials/" + expected.front() + ".vtf";
  // The base texture is not among the "more": three expected textures give "and 2 more textures",
  // two give "and 1 more texture".
  if (expected.size() > 1)
    made += StrPrintf(" and %d more texture%s", static_cast<int>(expected.size() - 1),
                      expected.size() == 2 ? "" : "s");
  return JobVerdict::Success(made);
}

}  // namespace kw
