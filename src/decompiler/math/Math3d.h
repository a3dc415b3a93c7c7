// The small 3D math library of the decompiler: vectors, quaternions (x, y, z, w), 3x4 row-major
// matrices with the translation in column 3, and Euler angles in degrees and radians. Everything
// is single precision, evaluated in the order written, so the numbers match the model compiler's.
#pragma once

namespace kw {

// pi rounded to single precision, divided by or dividing 180, rounded to single precision again.
inline constexpr float kDegreesToRadians = 0.01745329238474369f;
inline constexpr float kRadiansToDegrees = 57.2957763671875f;

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

// w is the real part.
struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

// Degree angles: pitch (about y), yaw (about z), roll (about x).
struct EulerDegrees {
  float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
  friend bool operator==(const EulerDegrees&, const EulerDegrees&) = default;
};

// Radian Euler angles are a Vector3: x = roll, y = pitch, z = yaw (what SMD files carry).
using EulerRadians = Vector3;

// m[row][column]; maps p to (row i . (p, 1)).
struct Matrix3x4 {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

struct SinCosResult {
  float sin;
  float cos;
};
SinCosResult SinCos(float radians);

Matrix3x4 EulerDegreesToMatrix(const EulerDegrees& angles, const Vector3& position = {});
Quaternion EulerRadiansToQuaternion(const EulerRadians& angles);
Matrix3x4 QuaternionToMatrix(const Quaternion& q, const Vector3& position = {});
// q or -q, whichever lies nearer to p.
Quaternion AlignQuaternion(const Quaternion& p, const Quaternion& q);
Quaternion NormalizeQuaternion(const Quaternion& q);
EulerDegrees MatrixToEulerDegrees(const Matrix3x4& m);
EulerRadians MatrixToEulerRadians(const Matrix3x4& m, Vector3* position = nullptr);
Quaternion MatrixToQuaternion(const Matrix3x4& m, Vector3* position = nullptr);
EulerRadians QuaternionToEulerRadians(const Quaternion& q);
// The affine product a . b.
Matrix3x4 MultiplyTransforms(const Matrix3x4& a, const Matrix3x4& b);
Vector3 TransformPoint(const Vector3& p, const Matrix3x4& m);
// Through the transpose of the rotation, after removing the translation.
Vector3 InverseTransformPoint(const Vector3& p, const Matrix3x4& m);
Vector3 GetMatrixColumn(const Matrix3x4& m, int column);
void SetMatrixColumn(const Vector3& v, int column, Matrix3x4& m);

// A value fit for a text file: NaN and infinities become 0 (the model compiler rejects a file
// that holds "nan" or "inf"), and a zero loses its sign, so an unrotated bone reads 0.000000.
float Printable(float value);

}  // namespace kw
