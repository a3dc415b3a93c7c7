#include "modeldiff/ModelDiff.h"

#include <filesystem>

#include "common/Paths.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/PhyReader.h"
#include "modeldiff/DiffSections.h"

namespace kw {
namespace {

// <path without .mdl>.phy; a file of that name in another letter case when there is only that
// (under wine the compiler writes the .mdl in lower case and the .phy as the QC names it).
std::string CollisionPath(const std::string& mdlPath) {
  namespace fs = std::filesystem;
  fs::path p(mdlPath);
  p.replace_extension(".phy");
  std::error_code ec;
  if (fs::exists(p, ec)) return p.string();
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (EqualsIgnoringCase(e.path().filename().string(), p.filename().string()))
      return e.path().string();
  return p.string();
}

}  // namespace

Result<DiffInput> LoadDiffInput(const std::string& mdlPath) {
  Result<LoadedModel> model = LoadModel(mdlPath);
  if (!model) return Fail(model.kind(), mdlPath + ": " + model.error());
  DiffInput input{std::move(*model), std::nullopt, {}};
  const std::string phy = CollisionPath(mdlPath);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(phy, ec)) return input;
  Result<std::vector<uint8_t>> image = LoadFileImage(phy);
  if (!image) {
    input.collisionProblem = image.error();
    return input;
  }
  Result<CollisionModel> collision = LoadCollisionModel(*image);
  if (collision)
    input.collision = std::move(*collision);
  else
    input.collisionProblem = collision.error();
  return input;
}

DiffReport DiffModels(const DiffInput& a, const DiffInput& b, const DiffOptions& options) {
  DiffReport report;
  report.pathA = a.model.MdlPath();
  report.pathB = b.model.MdlPath();
  report.strict = options.strict;
  report.designedShift = options.designedShift;
  const DiffPair pair{{a.model, a.collision ? &*a.collision : nullptr, a.collisionProblem},
                      {b.model, b.collision ? &*b.collision : nullptr, b.collisionProblem},
                      options};
  using Section = void (*)(const DiffPair&, DiffReport&);
  for (Section section :
       {diff::DiffHeader, diff::DiffBones, diff::DiffProceduralBones, diff::DiffBodyParts,
        diff::DiffTriangles, diff::DiffMaterials, diff::DiffAttachments, diff::DiffHitboxes,
        diff::DiffPoseParameters, diff::DiffIkChains, diff::DiffIncludeModels, diff::DiffSequences,
        diff::DiffSequenceDetails, diff::DiffAnimations, diff::DiffMotion, diff::DiffFlexes,
        diff::DiffEyesAndMouths, diff::DiffCollision})
    section(pair, report);
  return report;
}

Result<DiffReport> DiffModelFiles(const std::string& pathA, const std::string& pathB,
                                  const DiffOptions& options) {
  Result<DiffInput> a = LoadDiffInput(pathA);
  if (!a) return a.failure();
  Result<DiffInput> b = LoadDiffInput(pathB);
  if (!b) return b.failure();
  return DiffModels(*a, *b, options);
}

}  // namespace kw
