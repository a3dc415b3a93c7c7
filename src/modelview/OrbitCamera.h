// The view's camera: it orbits a target point (yaw about the model's up axis z, pitch above the
// ground plane), pans the target and zooms the distance. Its matrices are what the drawing, the
// labels and the tests' reference rasteriser project with, so all three see the same picture.
#pragma once

#include <array>

#include "decompiler/math/Math3d.h"
#include "modelview/Skinning.h"

namespace kw {

// Column-major, as OpenGL takes it: element (row r, column c) is m[c * 4 + r].
using Mat4 = std::array<float, 16>;
Mat4 Multiply(const Mat4& a, const Mat4& b);
// (x, y, z, w) of m . (p, 1).
std::array<float, 4> Apply(const Mat4& m, const Vector3& p);

struct OrbitCamera {
  Vector3 target;
  float yawDegrees = -60.0f;  // 0: from +x; -90: from -y, the side a character faces
  float pitchDegrees = 15.0f;
  float distance = 100.0f;
  float fovDegrees = 40.0f;  // vertical
  float sceneRadius = 50.0f;

  Vector3 Eye() const;
  Mat4 View() const;
  Mat4 Projection(float aspect) const;
  Mat4 ViewProjection(float aspect) const { return Multiply(Projection(aspect), View()); }

  // The whole box in sight at the current angles for a viewport of this aspect (width/height).
  void Frame(const Bounds& bounds, float aspect);
  // Mouse moves in pixels: orbit turns by degrees, pan moves the target in the view plane by
  // what a pixel covers at the target, zoom scales the distance.
  void Orbit(float dxPixels, float dyPixels);
  void Pan(float dxPixels, float dyPixels, float viewportHeight);
  void Zoom(float steps);
};

}  // namespace kw
