#include "modelview/OrbitCamera.h"

#include <algorithm>
#include <cmath>

namespace kw {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

Vector3 Sub(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Unit(const Vector3& v) {
  const float l = std::sqrt(Dot(v, v));
  return l > 0.0f ? Vector3{v.x / l, v.y / l, v.z / l} : v;
}

// Unit vector from the target towards the eye.
Vector3 Backward(float yawDegrees, float pitchDegrees) {
  const float yaw = yawDegrees * kDegrees, pitch = pitchDegrees * kDegrees;
  return {std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch)};
}

}  // namespace

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 m{};
  for (size_t c = 0; c < 4; ++c)
    for (size_t r = 0; r < 4; ++r) {
      float s = 0.0f;
      for (size_t k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = s;
    }
  return m;
}

std::array<float, 4> Apply(const Mat4& m, const Vector3& p) {
  std::array<float, 4> out{};
  for (size_t r = 0; r < 4; ++r) out[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
  return out;
}

Vector3 OrbitCamera::Eye() const {
  const Vector3 back = Backward(yawDegrees, pitchDegrees);
  return {target.x + distance * back.x, target.y + distance * back.y, target.z + distance * back.z};
}

Mat4 OrbitCamera::View() const {
  const Vector3 eye = Eye();
  const Vector3 f = Unit(Sub(target, eye));
  Vector3 s = Cross(f, Vector3{0, 0, 1});
  if (Dot(s, s) < 1e-8f) s = Vector3{0, 1, 0};  // looking straight down or up
  s = Unit(s);
  const Vector3 u = Cross(s, f);
  return {s.x, u.x, -f.x, 0, s.y,          u.y,          -f.y,        0,
          s.z, u.z, -f.z, 0, -Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1};
}

Mat4 OrbitCamera::Projection(float aspect) const {
  const float radius = std::max(sceneRadius, 1e-3f);
  const float nearPlane = std::max(distance - 2.0f * radius, distance * 1e-3f);
  const float farPlane = distance + 2.0f * radius;
  const float f = 1.0f / std::tan(fovDegrees * kDegrees / 2);
  const float a = aspect > 0.0f ? aspect : 1.0f;
  return {f / a,
          0,
          0,
          0,
          0,
          f,
          0,
          0,
          0,
          0,
          (farPlane + nearPlane) / (nearPlane - farPlane),
          -1,
          0,
          0,
          2 * farPlane * nearPlane / (nearPlane - farPlane),
          0};
}

void OrbitCamera::Frame(const Bounds& bounds, float aspect) {
  target = bounds.Centre();
  sceneRadius = std::max(bounds.Radius(), 1e-3f);
  const float halfHeight = std::tan(fovDegrees * kDegrees / 2);
  const float halfWidth = halfHeight * (aspect > 0.0f ? aspect : 1.0f);
  const float half = std::atan(std::min(halfHeight, halfWidth));
  distance = sceneRadius / std::sin(half) * 1.02f;
}

void OrbitCamera::Orbit(float dxPixels, float dyPixels) {
  yawDegrees = std::fmod(yawDegrees - dxPixels * 0.4f, 360.0f);
  pitchDegrees = std::clamp(pitchDegrees + dyPixels * 0.4f, -89.0f, 89.0f);
}

void OrbitCamera::Pan(float dxPixels, float dyPixels, float viewportHeight) {
  const Vector3 back = Backward(yawDegrees, pitchDegrees);
  const Vector3 right = Unit(Cross(Vector3{-back.x, -back.y, -back.z}, Vector3{0, 0, 1}));
  const Vector3 up = Cross(right, Vector3{-back.x, -back.y, -back.z});
  const float perPixel =
      2.0f * distance * std::tan(fovDegrees * kDegrees / 2) / std::max(viewportHeight, 1.0f);
  target = {target.x - (right.x * dxPixels - up.x * dyPixels) * perPixel,
            target.y - (right.y * dxPixels - up.y * dyPixels) * perPixel,
            target.z - (right.z * dxPixels - up.z * dyPixels) * perPixel};
}

void OrbitCamera::Zoom(float steps) {
  distance = std::clamp(distance * std::pow(0.9f, steps), sceneRadius * 0.05f, sceneRadius * 50.0f);
}

}  // namespace kw
