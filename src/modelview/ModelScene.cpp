#include "modelview/ModelScene.h"

#include <algorithm>

#include "decompiler/anim/Pose.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/PhyReader.h"

namespace kw {
namespace {

std::vector<BodyGroupInfo> ReadBodyGroups(const LoadedModel& model) {
  std::vector<BodyGroupInfo> groups;
  Result<RecordArray<BodyPartRecord>> parts = model.BodyParts();
  if (!parts) return groups;
  for (Rec<BodyPartRecord> part : *parts) {
    BodyGroupInfo info{std::string(model.BodyPartName(part)), {}};
    Result<RecordArray<ModelRecord>> models = model.Models(part);
    if (models)
      for (Rec<ModelRecord> m : *models)
        info.models.emplace_back(m->name, strnlen(m->name, sizeof m->name));
    groups.push_back(std::move(info));
  }
  return groups;
}

std::string PhyPath(const std::string& mdlPath) {
  const size_t dot = mdlPath.find_last_of('.');
  const size_t slash = mdlPath.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return mdlPath + ".phy";
  return mdlPath.substr(0, dot) + ".phy";
}

}  // namespace

Result<ModelScene> ModelScene::Open(const std::string& mdlPath) {
  Result<LoadedModel> model = LoadModel(mdlPath);
  if (!model) return Fail(model.kind(), model.error());
  return FromLoaded(std::move(*model));
}

Result<ModelScene> ModelScene::FromLoaded(LoadedModel model) {
  ModelScene scene;
  scene.model_ = std::move(model);
  Result<std::vector<BoneRecord>> bones = LoadBones(scene.model_);
  if (bones) scene.bones_ = std::move(*bones);
  scene.sequences_ = ListSequences(scene.model_);
  scene.bodyGroups_ = ReadBodyGroups(scene.model_);
  Result<std::vector<uint8_t>> phy = LoadFileImage(PhyPath(scene.model_.MdlPath()));
  if (phy) {
    Result<CollisionModel> collision = LoadCollisionModel(*phy);
    if (collision)
      scene.collision_ = std::move(*collision);
    else
      scene.collisionProblem_ = collision.error();
  }
  scene.SetChoices({});
  return scene;
}

int ModelScene::SkinFamilies() const {
  return std::max(1, model_.Header().skinFamilyCount);
}

std::vector<std::string> ModelScene::MaterialNames() const {
  std::vector<std::string> names;
  for (int64_t i = 0; i < model_.Header().textureCount; ++i)
    names.emplace_back(model_.TextureName(i));
  return names;
}

std::vector<std::string> ModelScene::MaterialFolders() const {
  std::vector<std::string> folders;
  for (int64_t i = 0; i < model_.Header().cdTextureCount; ++i)
    folders.emplace_back(model_.CdTextureName(i));
  return folders;
}

void ModelScene::SetChoices(const SceneChoices& choices) {
  choices_ = choices;
  geometry_ = BuildSceneGeometry(model_, choices_);
  Repose();
}

void ModelScene::SetFrame(int sequence, int frame) {
  sequence_ = sequence >= 0 && static_cast<size_t>(sequence) < sequences_.size() ? sequence : -1;
  frame_ = sequence_ < 0
               ? 0
               : std::max(0, frame) % sequences_[static_cast<size_t>(sequence_)].frameCount;
  Repose();
}

int ModelScene::SequenceIndex(const std::string& name) const {
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].name == name) return static_cast<int>(i);
  return -1;
}

void ModelScene::Repose() {
  poseProblem_.clear();
  pose_ = sequence_ < 0 ? BindPose(bones_)
                        : SequencePose(model_, bones_, sequences_[static_cast<size_t>(sequence_)],
                                       frame_, &poseProblem_);
  posed_ = SkinVertices(geometry_.vertices, pose_.skinning);
}

Overlay ModelScene::Overlays(const OverlayChoice& choice) const {
  Overlay all;
  auto add = [&all](Overlay part) {
    all.lines.points.insert(all.lines.points.end(), part.lines.points.begin(),
                            part.lines.points.end());
    all.lines.colours.insert(all.lines.colours.end(), part.lines.colours.begin(),
                             part.lines.colours.end());
    all.labels.insert(all.labels.end(), part.labels.begin(), part.labels.end());
  };
  const float size = std::max(PosedBounds().Radius(), 1.0f);
  if (choice.normals) add(NormalsOverlay(posed_, geometry_.indices, size * 0.02f));
  if (choice.bones) add(BonesOverlay(model_, bones_, pose_));
  if (!choice.highlightedBones.empty())
    add(BonesOverlay(model_, bones_, pose_, &choice.highlightedBones));
  if (choice.attachments) add(AttachmentsOverlay(model_, pose_, size * 0.05f));
  if (choice.hitboxes) add(HitboxesOverlay(model_, pose_));
  if (choice.collision && collision_) add(CollisionOverlay(*collision_, model_, pose_));
  return all;
}

std::vector<std::string> ModelScene::Problems() const {
  std::vector<std::string> problems;
  for (const std::string* p : {&geometry_.problem, &poseProblem_, &collisionProblem_})
    if (!p->empty()) problems.push_back(*p);
  return problems;
}

}  // namespace kw
