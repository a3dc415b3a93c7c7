// What the view draws over the model, as coloured line segments in model space and text labels
// at points: the vertex normals, the bones (a line to each parent, with names), the attachments
// (a small axis cross each), the hit boxes and the hulls of the collision model.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "decompiler/format/ModelRecords.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/phy/CollisionModel.h"
#include "modelview/BonePose.h"
#include "modelview/Skinning.h"

namespace kw {

struct Rgb {
  float r = 1, g = 1, b = 1;
};

struct OverlayLines {
  std::vector<Vector3> points;  // two per segment
  std::vector<Rgb> colours;     // one per point
  void Add(const Vector3& a, const Vector3& b, Rgb colour);
};

struct OverlayLabel {
  Vector3 at;
  std::string text;
};

struct Overlay {
  OverlayLines lines;
  std::vector<OverlayLabel> labels;
};

// `length` in model units (the view takes a share of the model's size).
Overlay NormalsOverlay(const PosedVertices& posed, std::span<const uint32_t> indices, float length);
// Every bone, or with `only` given just the bones it names, drawn in the highlight colour.
Overlay BonesOverlay(const LoadedModel& model, std::span<const BoneRecord> bones,
                     const BonePose& pose, const std::vector<std::string>* only = nullptr);
Overlay AttachmentsOverlay(const LoadedModel& model, const BonePose& pose, float size);
// The hit boxes of every set.
Overlay HitboxesOverlay(const LoadedModel& model, const BonePose& pose);
// The hulls of every solid: a jointed solid follows its bone (by its client data, else by the
// solid's name), a prop's solid is drawn where the file puts it.
Overlay CollisionOverlay(const CollisionModel& collision, const LoadedModel& model,
                         const BonePose& pose);

}  // namespace kw
