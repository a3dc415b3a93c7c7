// A static prop is stored in the compiler's prop space: it turns the reference meshes, the
// attachments and the collision model a QC states by 90 degrees about z, (x, y) -> (-y, x). What
// the decompiler writes back is turned the other way, so that the same turn gives the stored
// values again.
#pragma once

#include "decompiler/math/Math3d.h"

namespace kw {

// A point or a direction of a static prop, from prop space back to model space.
inline Vector3 PropSpaceToModel(const Vector3& p) {
  return {p.y, -p.x, p.z};
}

// A transform stored in prop space (the turn applied after it), back to model space.
inline Matrix3x4 PropSpaceToModel(const Matrix3x4& stored) {
  Matrix3x4 m;
  for (int column = 0; column < 4; ++column) {
    m.m[0][column] = stored.m[1][column];
    m.m[1][column] = -stored.m[0][column];
    m.m[2][column] = stored.m[2][column];
  }
  return m;
}

}  // namespace kw
