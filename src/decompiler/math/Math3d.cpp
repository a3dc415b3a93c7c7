// The decompiler's 3D math. Every intermediate that the formulas name is stored in a float, so
// the rounding is that of single precision evaluated in the written order.
#include "decompiler/math/Math3d.h"

#include <cmath>

namespace kw {
namespace {

// Transcendental functions of a single-precision argument, rounded to single precision.
float Sin(float a) {
  return static_cast<float>(std::sin(static_cast<double>(a)));
}
float Cos(float a) {
  return static_cast<float>(std::cos(static_cast<double>(a)));
}
float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Sqrt(float a) {
  return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

}  // namespace

SinCosResult SinCos(float radians) {
  return {Sin(radians), Cos(radians)};
}

// Turns by roll about x first, then pitch about y, then yaw about z. Column 0 is where the x axis
// goes: yaw 90 with the other angles 0 gives about (0, 1, 0).
Matrix3x4 EulerDegreesToMatrix(const EulerDegrees& angles, const Vector3& position) {
  const auto [sp, cp] = SinCos(angles.pitch * kDegreesToRadians);
  const auto [sy, cy] = SinCos(angles.yaw * kDegreesToRadians);
  const auto [sr, cr] = SinCos(angles.roll * kDegreesToRadians);
  Matrix3x4 out;
  auto& m = out.m;
  m[0][0] = cp * cy;
  m[1][0] = cp * sy;
  m[2][0] = -sp;
  const float srcy = sr * cy, srsy = sr * sy, crcy = cr * cy, crsy = cr * sy;
  m[0][1] = sp * srcy - crsy;
  m[1][1] = sp * srsy + crcy;
  m[2][1] = sr * cp;
  m[0][2] = sp * crcy + srsy;
  m[1][2] = sp * crsy - srcy;
  m[2][2] = cr * cp;
  SetMatrixColumn(position, 3, out);
  return out;
}

// Multiplies out the three half-angle quaternions in the order EulerDegreesToMatrix uses, roll
// first and yaw last, so both give the same rotation up to rounding.
Quaternion EulerRadiansToQuaternion(const EulerRadians& angles) {
  const auto [sr, cr] = SinCos(angles.x * 0.5f);
  const auto [sp, cp] = SinCos(angles.y * 0.5f);
  const auto [sy, cy] = SinCos(angles.z * 0.5f);
  const float srXcp = sr * cp, crXsp = cr * sp;
  const float crXcp = cr * cp, srXsp = sr * sp;
  Quaternion q;
  q.x = srXcp * cy - crXsp * sy;
  q.y = crXsp * cy + srXcp * sy;
  q.z = crXcp * sy - srXsp * cy;
  q.w = crXcp * cy + srXsp * sy;
  return q;
}

// Needs a unit quaternion, since nothing here divides by the length: (0, 0, 1, 0) gives m[0][0] =
// 1 - 2 = -1, but (0, 0, 2, 0) gives 1 - 8 = -7, which is no rotation.
Matrix3x4 QuaternionToMatrix(const Quaternion& q, const Vector3& position) {
  Matrix3x4 out;
  auto& m = out.m;
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
  m[1][0] = 2.0f * x * y + 2.0f * w * z;
  m[2][0] = 2.0f * x * z - 2.0f * w * y;
  m[0][1] = 2.0f * x * y - 2.0f * w * z;
  m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
  m[2][1] = 2.0f * y * z + 2.0f * w * x;
  m[0][2] = 2.0f * x * z + 2.0f * w * y;
  m[1][2] = 2.0f * y * z - 2.0f * w * x;
  m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
  SetMatrixColumn(position, 3, out);
  return out;
}

Quaternion AlignQuaternion(const Quaternion& p, const Quaternion& q) {
  float a = 0.0f, b = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float minus = p[i] - q[i], plus = p[i] + q[i];
    a += minus * minus;
    b += plus * plus;
  }
  // q and -q are the same rotation, so the sign is free to choose. With p = (0, 0, 0, 1) and q =
  // (0, 0, 0, -1), a is 4 and b is 0, so q is negated; a tie keeps q.
  if (a > b) return {-q.x, -q.y, -q.z, -q.w};
  return q;
}

Quaternion NormalizeQuaternion(const Quaternion& q) {
  const float r = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // A zero length would divide by zero, so q comes back unchanged; components so small that their
  // squares round to 0 end here too.
  if (r == 0.0f) return q;
  const float scale = 1.0f / Sqrt(r);
  return {q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

EulerDegrees MatrixToEulerDegrees(const Matrix3x4& matrix) {
  const auto& m = matrix.m;
  // The size of the cosine of pitch. It is never negative, so pitch comes out between -90 and 90:
  // a matrix built from pitch 120 reads back as 60 with yaw and roll half a turn round.
  const float d = Sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
  EulerDegrees angles;
  if (d > 0.001f) {
    angles.yaw = Atan2(m[1][0], m[0][0]);
    angles.pitch = Atan2(-m[2][0], d);
    angles.roll = Atan2(m[2][1], m[2][2]);
  } else {
    // The forward axis is (nearly) vertical: yaw comes from the second column, roll is 0.
    angles.yaw = Atan2(-m[0][1], m[1][1]);
    angles.pitch = Atan2(-m[2][0], d);
    // Near the vertical, yaw and roll turn about the same line and only their combination is left,
    // which yaw takes: pitch 90, yaw 50, roll 20 reads back as yaw 30.
    angles.roll = 0.0f;
  }
  angles.pitch *= kRadiansToDegrees;
  angles.yaw *= kRadiansToDegrees;
  angles.roll *= kRadiansToDegrees;
  return angles;
}

EulerRadians MatrixToEulerRadians(const Matrix3x4& m, Vector3* position) {
  const EulerDegrees degrees = MatrixToEulerDegrees(m);
  if (position) *position = GetMatrixColumn(m, 3);
  return {degrees.roll * kDegreesToRadians, degrees.pitch * kDegreesToRadians,
          degrees.yaw * kDegreesToRadians};
}

Quaternion MatrixToQuaternion(const Matrix3x4& matrix, Vector3* position) {
  const auto& m = matrix.m;
  // For a rotation t is four times w squared. Each branch builds the quaternion times four of one
  // component, and the normalizing at the end divides that out: the identity gives (0, 0, 0, 4),
  // hence (0, 0, 0, 1).
  const float t = m[0][0] + m[1][1] + m[2][2] + 1.0f;
  Quaternion q;
  if (t > 1.0000001192092896f) {
    q = {m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1], t};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    // With a small t, w may be near 0, so the largest diagonal entry picks the component to build
    // on. Half a turn about x has the diagonal 1, -1, -1: t is 0 and q is (4, 0, 0, 0).
    q = {1.0f + m[0][0] - m[1][1] - m[2][2], m[1][0] + m[0][1], m[0][2] + m[2][0],
         m[2][1] - m[1][2]};
  } else if (m[1][1] > m[2][2]) {
    q = {m[0][1] + m[1][0], 1.0f + m[1][1] - m[0][0] - m[2][2], m[2][1] + m[1][2],
         m[0][2] - m[2][0]};
  } else {
    q = {m[0][2] + m[2][0], m[2][1] + m[1][2], 1.0f + m[2][2] - m[0][0] - m[1][1],
         m[1][0] - m[0][1]};
  }
  if (position) *position = GetMatrixColumn(matrix, 3);
  return NormalizeQuaternion(q);
}

EulerRadians QuaternionToEulerRadians(const Quaternion& q) {
  return MatrixToEulerRadians(QuaternionToMatrix(q));
}

Matrix3x4 MultiplyTransforms(const Matrix3x4& a, const Matrix3x4& b) {
  // a and b are taken by reference and the product built in a fresh matrix, so the caller may
  // store the result over either input.
  Matrix3x4 out;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    // The implied fourth row is 0, 0, 0, 1, so b's translation is turned by a before a's own is
    // added.
    out.m[i][3] = a.m[i][0] * b.m[0][3] + a.m[i][1] * b.m[1][3] + a.m[i][2] * b.m[2][3] + a.m[i][3];
  }
  return out;
}

Vector3 TransformPoint(const Vector3& p, const Matrix3x4& matrix) {
  const auto& m = matrix.m;
  Vector3 out;
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
  return out;
}

Vector3 InverseTransformPoint(const Vector3& p, const Matrix3x4& matrix) {
  const auto& m = matrix.m;
  const Vector3 t{p.x - m[0][3], p.y - m[1][3], p.z - m[2][3]};
  Vector3 out;
  // The transpose undoes a pure rotation only. With a scale of 2 in the matrix, a point at 1 goes
  // to 2 in TransformPoint and comes back here as 4.
  for (int j = 0; j < 3; ++j) out[j] = t.x * m[0][j] + t.y * m[1][j] + t.z * m[2][j];
  return out;
}

Vector3 GetMatrixColumn(const Matrix3x4& m, int column) {
  return {m.m[0][column], m.m[1][column], m.m[2][column]};
}

void SetMatrixColumn(const Vector3& v, int column, Matrix3x4& m) {
  m.m[0][column] = v.x;
  m.m[1][column] = v.y;
  m.m[2][column] = v.z;
}

float Printable(float value) {
  // Adding +0 turns -0 into +0 and leaves every other value as it is.
  return std::isfinite(value) ? value + 0.0f : 0.0f;
}

}  // namespace kw
