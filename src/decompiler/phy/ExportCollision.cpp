#include "decompiler/phy/ExportCollision.h"

#include <filesystem>

#include "common/Paths.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFileSource.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/output/OutputNames.h"
#include "decompiler/phy/CollisionQc.h"
#include "decompiler/phy/CollisionSkeleton.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/PhyReader.h"
#include "decompiler/phy/PropPose.h"

namespace kw {

std::optional<std::string> FindCollisionFile(std::string_view mdlPath,
                                             const ModelFileSource& files) {
  if (mdlPath.empty()) return std::nullopt;
  return files.Find(std::string(StripExtension(mdlPath)) + ".phy");
}

namespace {

// The folder of a collision SMD whose name another output file has.
constexpr const char* kCollisionFolder = "collision";

// The SMD, written into the output folder; false (reported) when it cannot be.
bool WriteCollisionSmd(DecompileContext& context, const CollisionSmd& smd, const std::string& name,
                       bool inFolder) {
  for (const std::string& note : smd.notes) context.Note(note);
  Result<std::unique_ptr<TextWriter>> file = inFolder
                                                 ? context.output.CreateOutputFileInFolder(name)
                                                 : context.output.CreateOutputFile(name);
  if (!file) {
    context.FileNotWritten("Unable to open " + name);
    return false;
  }
  context.AppendLog("Creating " + name + "\r\n");
  (*file)->Write(smd.text);
  if (Status closed = (*file)->Close(); !closed) {
    context.FileNotWritten(closed.error());
    return false;
  }
  return true;
}

}  // namespace

void ExportCollisionModel(DecompileContext& context, TextWriter& qc) {
  std::optional<std::string> path = FindCollisionFile(context.mdlPath, context.model.Files());
  if (!path) {
    // Something of the collision file's name that is no file (a folder, a device, a broken
    // link) cannot be read: the collision model is missing from the output, and the log says so.
    const std::string wanted = std::string(StripExtension(context.mdlPath)) + ".phy";
    std::error_code ec;
    if (!context.mdlPath.empty() &&
        std::filesystem::symlink_status(wanted, ec).type() != std::filesystem::file_type::not_found)
      context.SkipRecord(wanted +
                         ": not a file that can be read; the collision model is not written");
    return;
  }
  Result<std::vector<uint8_t>> image = context.model.Files().Read(*path);
  Result<CollisionModel> model =
      image ? LoadCollisionModel(*image) : Result<CollisionModel>(image.failure());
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
  const std::string wanted = CollisionSmdFileFor(*model);
  options.smdName = context.output.names.FileFor("collision", wanted, kCollisionSmdName);
  // The compiler names a prop's solid after the file's base name: one named like another output
  // file (most often the reference mesh) keeps its name in a folder of its own.
  const bool inFolder =
      wanted != kCollisionSmdName && FoldedName(options.smdName) != FoldedName(wanted);
  if (inFolder)
    options.smdName = context.output.names.FileInFolderFor("collision folder", kCollisionFolder,
                                                           wanted, kCollisionSmdName);
  // A static prop's bones are folded into one at rest: no frame moves its solid.
  std::optional<Matrix3x4> propPose;
  if (!model->IsJointed() && !(context.model.Header().flags & kHeaderStaticProp))
    propPose = PropPoseCorrection(context, *bones);
  if (!WriteCollisionSmd(context, BuildCollisionSmd(*model, *bones, propPose), options.smdName,
                         inFolder))
    return;
  options.modelSurfaceProp = std::string(context.model.SurfaceProp());
  qc.Write(CollisionQcBlock(*model, options));
}

}  // namespace kw
