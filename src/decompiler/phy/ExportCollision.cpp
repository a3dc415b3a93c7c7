#include "decompiler/phy/ExportCollision.h"

#include "common/Paths.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFileSource.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/CollisionQc.h"
#include "decompiler/phy/CollisionSkeleton.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/PhyReader.h"

namespace kw {

std::optional<std::string> FindCollisionFile(std::string_view mdlPath,
                                             const ModelFileSource& files) {
  if (mdlPath.empty()) return std::nullopt;
  return files.Find(std::string(StripExtension(mdlPath)) + ".phy");
}

namespace {

// The SMD, written into the output folder; false (reported) when it cannot be.
bool WriteCollisionSmd(DecompileContext& context, const CollisionSmd& smd,
                       const std::string& name) {
  for (const std::string& note : smd.notes) context.ReportProblem(note);
  Result<std::unique_ptr<TextWriter>> file = context.CreateOutputFile(name);
  if (!file) {
    context.ReportProblem("Unable to open " + name);
    return false;
  }
  context.AppendLog("Creating " + name + "\r\n");
  (*file)->Write(smd.text);
  if (Status closed = (*file)->Close(); !closed) {
    context.ReportProblem(closed.error());
    return false;
  }
  return true;
}

}  // namespace

void ExportCollisionModel(DecompileContext& context, TextWriter& qc) {
  std::optional<std::string> path = FindCollisionFile(context.mdlPath, context.model.Files());
  if (!path) return;
  Result<std::vector<uint8_t>> image = context.model.Files().Read(*path);
  Result<CollisionModel> model =
      image ? LoadCollisionModel(*image) : Result<CollisionModel>(Fail(image.error()));
  if (!model) {
    context.ReportProblem(*path + ": " + model.error());
    return;
  }
  context.AppendLog("Loaded collision model " + *path + "\r\n");
  Result<std::vector<CollisionBone>> bones = CollisionSkeletonOf(context.model);
  if (!bones) {
    context.ReportProblem(bones.error());
    return;
  }
  CollisionQcOptions options;
  options.smdName = context.names.FileFor("collision", kCollisionSmdName, kCollisionSmdName);
  if (!WriteCollisionSmd(context, BuildCollisionSmd(*model, *bones), options.smdName)) return;
  options.modelSurfaceProp = std::string(context.model.SurfaceProp());
  qc.Write(CollisionQcBlock(*model, options));
}

}  // namespace kw
