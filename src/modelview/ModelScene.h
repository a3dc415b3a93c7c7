// A model opened for viewing: the loaded files, the choices (level, skin, body groups), the
// sequence frame shown, and what follows from them — the triangles, the bone pose, the posed
// vertices and their bounds. Whatever a damaged model cannot give is left out and named in
// Problems(); opening never fails on a model the loader accepts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/phy/CollisionModel.h"
#include "modelview/BonePose.h"
#include "modelview/DiffHighlights.h"
#include "modelview/Overlays.h"
#include "modelview/SceneGeometry.h"
#include "modelview/Skinning.h"

namespace kw {

struct BodyGroupInfo {
  std::string name;
  std::vector<std::string> models;
};

// The overlays a person has switched on (the wireframe is drawn by the renderer itself).
struct OverlayChoice {
  bool wireframe = false;
  bool normals = false;
  bool bones = false;
  bool attachments = false;
  bool hitboxes = false;
  bool collision = false;
  // Bones drawn in the highlight colour with their names whether or not `bones` is on (what a
  // comparison of two models reports as changed).
  std::vector<std::string> highlightedBones;
  // Meshes of these body-part models drawn tinted amber.
  std::vector<HighlightedModel> highlightedModels;
};

class ModelScene {
 public:
  static Result<ModelScene> Open(const std::string& mdlPath);
  static Result<ModelScene> FromLoaded(LoadedModel model);

  const LoadedModel& Model() const { return model_; }
  const std::vector<BoneRecord>& Bones() const { return bones_; }
  const std::vector<SequenceInfo>& Sequences() const { return sequences_; }
  const std::vector<BodyGroupInfo>& BodyGroups() const { return bodyGroups_; }
  int SkinFamilies() const;
  int Levels() const { return LevelCount(model_); }
  const std::optional<CollisionModel>& Collision() const { return collision_; }
  // The materials (texture names) and the folders they are looked for in.
  std::vector<std::string> MaterialNames() const;
  std::vector<std::string> MaterialFolders() const;

  const SceneChoices& Choices() const { return choices_; }
  void SetChoices(const SceneChoices& choices);  // rebuilds the triangles and the pose
  // -1: the bind pose; otherwise sequence `sequence` at `frame`.
  void SetFrame(int sequence, int frame);
  int SequenceShown() const { return sequence_; }
  int FrameShown() const { return frame_; }
  int SequenceIndex(const std::string& name) const;  // -1 when the model has none of that name

  const SceneGeometry& Geometry() const { return geometry_; }
  const BonePose& Pose() const { return pose_; }
  const PosedVertices& Posed() const { return posed_; }
  Bounds PosedBounds() const { return BoundsOf(posed_.positions, geometry_.indices); }
  std::vector<std::string> Problems() const;
  // The lines and labels of the chosen overlays for the pose shown.
  Overlay Overlays(const OverlayChoice& choice) const;

 private:
  void Repose();

  LoadedModel model_;
  std::vector<BoneRecord> bones_;
  std::vector<SequenceInfo> sequences_;
  std::vector<BodyGroupInfo> bodyGroups_;
  std::optional<CollisionModel> collision_;
  std::string collisionProblem_;
  SceneChoices choices_;
  int sequence_ = -1;
  int frame_ = 0;
  SceneGeometry geometry_;
  BonePose pose_;
  std::string poseProblem_;
  PosedVertices posed_;
};

}  // namespace kw
