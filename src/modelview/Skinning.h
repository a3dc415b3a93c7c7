// Vertices posed on the CPU: each bind-pose vertex carried by its weighted bones' skinning
// matrices, and the box around what is drawn.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "decompiler/format/VertexFile.h"
#include "decompiler/math/Math3d.h"

namespace kw {

struct PosedVertices {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
};

// A link to a bone the pose does not hold counts as the model itself (weight kept); weights are
// taken as stored, so a vertex whose weights do not sum to 1 moves as the engine would move it.
PosedVertices SkinVertices(std::span<const StudioVertex> vertices,
                           std::span<const Matrix3x4> skinning);

struct Bounds {
  Vector3 min{1, 1, 1};
  Vector3 max{-1, -1, -1};  // empty while min > max

  bool Empty() const { return min.x > max.x; }
  void Add(const Vector3& p);
  Vector3 Centre() const;
  float Radius() const;  // half the diagonal; 0 when empty
};

// The box of the vertices the indices use (a vertex no triangle uses does not move the frame).
Bounds BoundsOf(std::span<const Vector3> positions, std::span<const uint32_t> indices);

}  // namespace kw
