#include "modelview/Skinning.h"

#include <algorithm>
#include <cmath>

namespace kw {
namespace {

Vector3 RotateVector(const Vector3& v, const Matrix3x4& m) {
  return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z,
          m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
          m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

// The bone of link k, a signed byte: a negative one, from a damaged file, is no bone.
int LinkBone(const StudioVertex& v, int k) {
  return static_cast<int>(v.bone[k]);
}

Vector3 Normalized(const Vector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0.0f)) return v;
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

PosedVertices SkinVertices(std::span<const StudioVertex> vertices,
                           std::span<const Matrix3x4> skinning) {
  PosedVertices out;
  out.positions.resize(vertices.size());
  out.normals.resize(vertices.size());
  const Matrix3x4 identity;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const StudioVertex& v = vertices[i];
    const Vector3 p{v.position.x, v.position.y, v.position.z};
    const Vector3 n{v.normal.x, v.normal.y, v.normal.z};
    const int links = std::min<int>(v.boneCount, 3);
    if (links == 0) {
      out.positions[i] = p;
      out.normals[i] = n;
      continue;
    }
    Vector3 sp, sn;
    for (int k = 0; k < links; ++k) {
      const int bone = LinkBone(v, k);
      const Matrix3x4& m = bone >= 0 && static_cast<size_t>(bone) < skinning.size()
                               ? skinning[static_cast<size_t>(bone)]
                               : identity;
      const Vector3 tp = TransformPoint(p, m), tn = RotateVector(n, m);
      const float w = v.weight[k];
      sp = {sp.x + w * tp.x, sp.y + w * tp.y, sp.z + w * tp.z};
      sn = {sn.x + w * tn.x, sn.y + w * tn.y, sn.z + w * tn.z};
    }
    out.positions[i] = sp;
    out.normals[i] = Normalized(sn);
  }
  return out;
}

void Bounds::Add(const Vector3& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  if (Empty()) {
    min = max = p;
    return;
  }
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Vector3 Bounds::Centre() const {
  if (Empty()) return {};
  return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
}

float Bounds::Radius() const {
  if (Empty()) return 0.0f;
  const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
}

Bounds BoundsOf(std::span<const Vector3> positions, std::span<const uint32_t> indices) {
  Bounds b;
  for (uint32_t i : indices)
    if (i < positions.size()) b.Add(positions[i]);
  return b;
}

}  // namespace kw
