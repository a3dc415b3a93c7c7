#include "decompiler/phy/CollisionSmd.h"

#include <cmath>

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"

namespace kw {
namespace {

void AppendNumbers(std::string& out, const Vector3& v) {
  AppendSpacedNumber(out, Printable(v.x));
  AppendSpacedNumber(out, Printable(v.y));
  AppendSpacedNumber(out, Printable(v.z));
}

void AppendSkeleton(std::string& out, const std::vector<CollisionBone>& bones) {
  out.append("version 1\nnodes\n");
  if (bones.empty()) out.append("  0 \"root\" -1\n");
  for (size_t i = 0; i < bones.size(); ++i) {
    out.append("  ");
    AppendInt(out, static_cast<int64_t>(i));
    out.append(" \"").append(bones[i].name).append("\" ");
    AppendInt(out, bones[i].parent);
    out.push_back('\n');
  }
  out.append("end\nskeleton\ntime 0\n");
  if (bones.empty()) out.append("  0 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n");
  for (size_t i = 0; i < bones.size(); ++i) {
    out.append("  ");
    AppendInt(out, static_cast<int64_t>(i));
    AppendNumbers(out, bones[i].position);
    AppendNumbers(out, bones[i].rotation);
    out.push_back('\n');
  }
  out.append("end\n");
}

// The face's outward normal (the corners wind counter-clockwise seen from outside).
Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 u{b.x - a.x, b.y - a.y, b.z - a.z};
  Vector3 v{c.x - a.x, c.y - a.y, c.z - a.z};
  Vector3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 0.0f, 1.0f};
  return {n.x / length, n.y / length, n.z / length};
}

void AppendHull(std::string& out, const std::vector<Vector3>& points,
                const std::vector<std::array<int32_t, 3>>& triangles, int bone) {
  for (const std::array<int32_t, 3>& t : triangles) {
    const Vector3& a = points[static_cast<size_t>(t[0])];
    const Vector3& b = points[static_cast<size_t>(t[1])];
    const Vector3& c = points[static_cast<size_t>(t[2])];
    Vector3 normal = FaceNormal(a, b, c);
    out.append(kCollisionMaterial).push_back('\n');
    for (const Vector3* p : {&a, &b, &c}) {
      AppendInt(out, bone);
      AppendNumbers(out, *p);
      AppendNumbers(out, normal);
      out.append(" 0.000000 0.000000\n");
    }
  }
}

}  // namespace

Vector3 PropSpaceToModel(const Vector3& p) {
  return {p.y, -p.x, p.z};
}

CollisionSmd BuildCollisionSmd(const CollisionModel& model,
                               const std::vector<CollisionBone>& bones) {
  CollisionSmd smd;
  AppendSkeleton(smd.text, bones);
  smd.text.append("triangles\n");
  const bool jointed = model.IsJointed();
  const std::vector<Matrix3x4> toModel = BoneToModelTransforms(bones);
  for (size_t s = 0; s < model.solids.size(); ++s) {
    const CollisionSolid& solid = model.solids[s];
    const SolidProperties* info = model.SolidInfo(static_cast<int>(s));
    const std::string name = info ? info->name : std::string();
    int bone = -1;
    if (jointed) {
      bone = FindSolidBone(bones, name, solid.hulls.empty() ? 0 : solid.hulls[0].clientData);
      if (bone < 0)
        smd.notes.push_back("collision solid " + std::to_string(s) + " (\"" + name +
                            "\") belongs to no bone of the model; written on bone 0");
    }
    for (const CollisionHull& hull : solid.hulls) {
      std::vector<Vector3> points = hull.points;
      for (Vector3& p : points)
        p = !jointed    ? PropSpaceToModel(p)
            : bone >= 0 ? TransformPoint(p, toModel[static_cast<size_t>(bone)])
                        : p;
      AppendHull(smd.text, points, hull.triangles, bone < 0 ? 0 : bone);
    }
  }
  smd.text.append("end\n");
  return smd;
}

}  // namespace kw
