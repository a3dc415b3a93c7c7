#include "modelview/Overlays.h"

#include <algorithm>
#include <array>

namespace kw {
namespace {

constexpr Rgb kNormalColour{0.3f, 0.6f, 1.0f};
constexpr Rgb kBoneColour{1.0f, 0.85f, 0.2f};
constexpr Rgb kHighlightColour{1.0f, 0.1f, 0.9f};
constexpr Rgb kHitboxColour{1.0f, 0.3f, 0.3f};
constexpr Rgb kCollisionColour{0.3f, 1.0f, 0.4f};
constexpr std::array<Rgb, 3> kAxisColours{{{1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.3f, 0.5f, 1}}};

Vector3 Origin(const Matrix3x4& m) {
  return {m.m[0][3], m.m[1][3], m.m[2][3]};
}

const Matrix3x4& BoneOr(const BonePose& pose, int64_t bone, const Matrix3x4& fallback) {
  return bone >= 0 && static_cast<size_t>(bone) < pose.boneToModel.size()
             ? pose.boneToModel[static_cast<size_t>(bone)]
             : fallback;
}

// The bone a solid follows: its hulls' client data (bone + 1), else the bone of its name.
int64_t SolidBone(const CollisionModel& collision, const LoadedModel& model, size_t solid) {
  for (const CollisionHull& hull : collision.solids[solid].hulls)
    if (hull.clientData > 0) return hull.clientData - 1;
  const SolidProperties* info = collision.SolidInfo(static_cast<int>(solid));
  if (!info) return -1;
  for (int64_t b = 0; b < model.Header().boneCount; ++b)
    if (model.BoneName(b) == info->name) return b;
  return -1;
}

}  // namespace

void OverlayLines::Add(const Vector3& a, const Vector3& b, Rgb colour) {
  points.push_back(a);
  points.push_back(b);
  colours.push_back(colour);
  colours.push_back(colour);
}

Overlay NormalsOverlay(const PosedVertices& posed, std::span<const uint32_t> indices,
                       float length) {
  Overlay o;
  std::vector<bool> seen(posed.positions.size(), false);
  for (uint32_t i : indices) {
    if (i >= seen.size() || seen[i]) continue;
    seen[i] = true;
    const Vector3& p = posed.positions[i];
    const Vector3& n = posed.normals[i];
    o.lines.Add(p, {p.x + n.x * length, p.y + n.y * length, p.z + n.z * length}, kNormalColour);
  }
  return o;
}

Overlay BonesOverlay(const LoadedModel& model, std::span<const BoneRecord> bones,
                     const BonePose& pose, const std::vector<std::string>* only) {
  Overlay o;
  for (size_t i = 0; i < bones.size() && i < pose.boneToModel.size(); ++i) {
    std::string name(model.BoneName(static_cast<int64_t>(i)));
    if (only && std::find(only->begin(), only->end(), name) == only->end()) continue;
    const Vector3 at = Origin(pose.boneToModel[i]);
    const int32_t parent = bones[i].parent;
    if (parent >= 0 && static_cast<size_t>(parent) < i)
      o.lines.Add(Origin(pose.boneToModel[static_cast<size_t>(parent)]), at,
                  only ? kHighlightColour : kBoneColour);
    o.labels.push_back({at, std::move(name)});
  }
  return o;
}

Overlay AttachmentsOverlay(const LoadedModel& model, const BonePose& pose, float size) {
  Overlay o;
  Result<RecordArray<AttachmentRecord>> attachments = model.Attachments();
  if (!attachments) return o;
  const Matrix3x4 identity;
  for (Rec<AttachmentRecord> a : *attachments) {
    const Matrix3x4 m = MultiplyTransforms(BoneOr(pose, a->bone, identity), ToMatrix(a->matrix));
    const Vector3 at = Origin(m);
    for (int axis = 0; axis < 3; ++axis) {
      const Vector3 d = GetMatrixColumn(m, axis);
      o.lines.Add(at, {at.x + d.x * size, at.y + d.y * size, at.z + d.z * size},
                  kAxisColours[static_cast<size_t>(axis)]);
    }
    o.labels.push_back({at, std::string(model.NameOf(a, a->nameOffset))});
  }
  return o;
}

Overlay HitboxesOverlay(const LoadedModel& model, const BonePose& pose) {
  Overlay o;
  Result<RecordArray<HitboxSetRecord>> sets = model.HitboxSets();
  if (!sets) return o;
  const Matrix3x4 identity;
  for (Rec<HitboxSetRecord> set : *sets) {
    Result<RecordArray<HitboxRecord>> boxes = model.Hitboxes(set);
    if (!boxes) continue;
    for (Rec<HitboxRecord> box : *boxes) {
      const Matrix3x4& m = BoneOr(pose, box->bone, identity);
      const Vec3f lo = box->boundsMin, hi = box->boundsMax;
      std::array<Vector3, 8> c;
      for (size_t k = 0; k < 8; ++k)
        c[k] = TransformPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}, m);
      for (size_t k = 0; k < 8; ++k)
        for (size_t bit : {size_t{1}, size_t{2}, size_t{4}})
          if (!(k & bit)) o.lines.Add(c[k], c[k | bit], kHitboxColour);
    }
  }
  return o;
}

Overlay CollisionOverlay(const CollisionModel& collision, const LoadedModel& model,
                         const BonePose& pose) {
  Overlay o;
  const Matrix3x4 identity;
  const bool jointed = collision.IsJointed();
  for (size_t s = 0; s < collision.solids.size(); ++s) {
    const Matrix3x4& m =
        jointed ? BoneOr(pose, SolidBone(collision, model, s), identity) : identity;
    for (const CollisionHull& hull : collision.solids[s].hulls) {
      std::vector<Vector3> points;
      points.reserve(hull.points.size());
      for (const Vector3& p : hull.points) points.push_back(TransformPoint(p, m));
      for (const std::array<int32_t, 3>& t : hull.triangles)
        for (size_t e = 0; e < 3; ++e) {
          const int32_t a = t[e], b = t[(e + 1) % 3];
          if (a < 0 || b < 0 || static_cast<size_t>(a) >= points.size() ||
              static_cast<size_t>(b) >= points.size())
            continue;
          if (a < b)  // each shared edge once
            o.lines.Add(points[static_cast<size_t>(a)], points[static_cast<size_t>(b)],
                        kCollisionColour);
        }
    }
  }
  return o;
}

}  // namespace kw
