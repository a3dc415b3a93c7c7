#include "decompiler/phy/CollisionSmd.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"
#include "decompiler/math/PropSpace.h"

namespace kw {
namespace {

void AppendNumbers(std::string& out, const Vector3& v) {
  AppendSpacedNumber(out, Printable(v.x));
  AppendSpacedNumber(out, Printable(v.y));
  AppendSpacedNumber(out, Printable(v.z));
}

void AppendSkeleton(std::string& out, const std::vector<CollisionBone>& bones) {
  out.append("version 1\nnodes\n");
  // Without bones a single root is written, so that bone 0 on the triangle corners still exists;
  // the skeleton section below needs the matching pose line.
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

// A name that is a file name by itself everywhere: letters, digits and "_-." with blanks
// between words only, not all dots.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.find_first_not_of('.') == std::string_view::npos ||
      name.front() == ' ' || name.back() == ' ')
    return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' &&
        c != ' ')
      return false;
  return true;
}

// A corner's normal points from the hull's centre through it, so that every triangle at a point
// gives it the same normal: the compiler joins triangles into one piece only where their
// corners agree in normal as well as position.
Vector3 PointNormal(const Vector3& p, const Vector3& centre) {
  Vector3 n{p.x - centre.x, p.y - centre.y, p.z - centre.z};
  float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Written as a negation so that a NaN length is caught too. A point lying on the centre gets an
  // upward normal instead of a division by zero.
  if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 0.0f, 1.0f};
  return {n.x / length, n.y / length, n.z / length};
}

// The plain average of the points, not the centre of volume. An empty list skips the division.
Vector3 Centre(const std::vector<Vector3>& points) {
  Vector3 c;
  for (const Vector3& p : points)
    for (int i = 0; i < 3; ++i) c[i] += p[i];
  for (int i = 0; i < 3 && !points.empty(); ++i) c[i] /= static_cast<float>(points.size());
  return c;
}

void AppendHull(std::string& out, const std::vector<Vector3>& points,
                const std::vector<std::array<int32_t, 3>>& triangles, int bone) {
  const Vector3 centre = Centre(points);
  for (const std::array<int32_t, 3>& t : triangles) {
    out.append(kCollisionMaterial).push_back('\n');
    // Corners index the points directly, so each must be within the list.
    for (int32_t corner : t) {
      const Vector3& p = points[static_cast<size_t>(corner)];
      AppendInt(out, bone);
      AppendNumbers(out, p);
      AppendNumbers(out, PointNormal(p, centre));
      // The texture coordinates, fixed at zero.
      out.append(" 0.000000 0.000000\n");
    }
  }
}

}  // namespace

std::string CollisionSmdFileFor(const CollisionModel& model) {
  if (model.IsJointed() || model.solids.size() != 1) return kCollisionSmdName;
  const SolidProperties* info = model.SolidInfo(0);
  if (!info || !IsPlainFileName(info->name)) return kCollisionSmdName;
  return info->name + ".smd";
}

CollisionSmd BuildCollisionSmd(const CollisionModel& model, const std::vector<CollisionBone>& bones,
                               const std::optional<Matrix3x4>& propPose) {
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
      for (Vector3& p : points) {
        p = !jointed    ? PropSpaceToModel(p)
            : bone >= 0 ? TransformPoint(p, toModel[static_cast<size_t>(bone)])
                        : p;
        if (!jointed && propPose) p = TransformPoint(p, *propPose);
      }
      AppendHull(smd.text, points, hull.triangles, bone < 0 ? 0 : bone);
    }
  }
  smd.text.append("end\n");
  return smd;
}

}  // namespace kw
