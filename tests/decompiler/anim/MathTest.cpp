// The decompiler's 3D math: the conversions agree with each other, the branches of the matrix
// conversions hold, and the edge cases (vertical forward axis, zero quaternion) behave.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "decompiler/math/Math3d.h"

#include "decompiler/anim/CaseName.h"

namespace kw {
namespace {

// Feeds angles, matrices, quaternions and points through the conversions of Math3d.h and compares
// the results with hand-worked values or with a second route to the same value. A table of angle
// sets drives the three round-trip tests; the remaining tests build their own input and share no
// state. Rotations are mostly compared as matrices, because different angles, or a quaternion and
// its negative, can stand for the same rotation.
constexpr float kTolerance = 1e-5f;

// Compares all twelve entries, so column 3, the translation, has to agree as well as the rotation.
void ExpectMatrixNear(const Matrix3x4& a, const Matrix3x4& b, float tolerance = kTolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << "m[" << i << "][" << j << "]";
}

void ExpectVectorNear(const Vector3& a, const Vector3& b, float tolerance = kTolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Math3d, ConstantsAreTheSinglePrecisionValues) {
  EXPECT_EQ(kDegreesToRadians, static_cast<float>(static_cast<float>(std::numbers::pi) / 180.0f));
  EXPECT_EQ(kRadiansToDegrees, static_cast<float>(180.0f / static_cast<float>(std::numbers::pi)));
}

// CaseName reads `what` up to its terminating zero and drops signs, so minus is spelled out:
// "angles minus 45  170  5" at index 2 becomes AnglesMinus451705_2.
struct AnglesCase {
  const char* what;
  EulerDegrees degrees;
};

class EulerConversions : public testing::TestWithParam<AnglesCase> {};

// The degree matrix and the radian quaternion describe the same rotation: pitch about y, yaw
// about z, roll about x.
TEST_P(EulerConversions, DegreeMatrixEqualsRadianQuaternion) {
  const EulerDegrees d = GetParam().degrees;
  // The two angle types order their parts differently: degrees go pitch, yaw, roll, radians roll,
  // pitch, yaw. {10, 20, 30} degrees thus becomes about (0.524, 0.175, 0.349) radians.
  const EulerRadians r{d.roll * kDegreesToRadians, d.pitch * kDegreesToRadians,
                       d.yaw * kDegreesToRadians};
  ExpectMatrixNear(EulerDegreesToMatrix(d), QuaternionToMatrix(EulerRadiansToQuaternion(r)));
}

TEST_P(EulerConversions, MatrixToEulerRoundTrips) {
  const EulerDegrees d = GetParam().degrees;
  const Matrix3x4 m = EulerDegreesToMatrix(d);
  const EulerDegrees back = MatrixToEulerDegrees(m);
  // The angles themselves need not come back: pitch 180 is the same rotation as yaw 180 with roll
  // 180. The tolerance is doubled because rounding adds up over several conversions.
  ExpectMatrixNear(EulerDegreesToMatrix(back), m, 2e-5f);
  const EulerRadians radians = QuaternionToEulerRadians(MatrixToQuaternion(m));
  ExpectMatrixNear(QuaternionToMatrix(EulerRadiansToQuaternion(radians)), m, 2e-5f);
}

TEST_P(EulerConversions, QuaternionFromMatrixGivesTheMatrixBack) {
  const Matrix3x4 m = EulerDegreesToMatrix(GetParam().degrees, {1.0f, -2.0f, 3.5f});
  Vector3 position;
  // The translation comes out through the pointer and goes back in below, so the comparison covers
  // the whole matrix.
  const Quaternion q = MatrixToQuaternion(m, &position);
  ExpectMatrixNear(QuaternionToMatrix(q, position), m);
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, kTolerance);
}

// Includes half turns about each axis, which take each of the non-trace branches of
// MatrixToQuaternion, and angles with pitch near the vertical.
INSTANTIATE_TEST_SUITE_P(Angles, EulerConversions,
                         testing::Values(AnglesCase{"angles 0  0  0", {0, 0, 0}},
                                         AnglesCase{"angles 10  20  30", {10, 20, 30}},
                                         AnglesCase{"angles minus 45  170  5", {-45, 170, 5}},
                                         AnglesCase{"angles 0  0  180", {0, 0, 180}},
                                         AnglesCase{"angles 0  180  0", {0, 180, 0}},
                                         AnglesCase{"angles 180  0  0", {180, 0, 0}},
                                         AnglesCase{"angles 0  180  180", {0, 180, 180}},
                                         AnglesCase{"angles 89  30  minus 60", {89, 30, -60}},
                                         AnglesCase{"angles minus 30  minus 120  150",
                                                    {-30, -120, 150}}),
                         test::CaseName());

// Relies on a default Matrix3x4 being the identity, not all zeros.
TEST(Math3d, MatrixToEulerDegreesOfIdentityIsZero) {
  const EulerDegrees d = MatrixToEulerDegrees(Matrix3x4{});
  EXPECT_EQ(d.pitch, 0.0f);
  EXPECT_EQ(d.yaw, 0.0f);
  EXPECT_EQ(d.roll, 0.0f);
}

TEST(Math3d, MatrixToEulerDegreesWithForwardStraightUpTakesYawFromSecondColumn) {
  // Forward column (0, 0, 1): pitch -90; the second column (-sin 30, cos 30, 0) gives yaw 30.
  Matrix3x4 m;
  const float s = std::sin(30.0f * kDegreesToRadians), c = std::cos(30.0f * kDegreesToRadians);
  m.m[0][0] = 0, m.m[1][0] = 0, m.m[2][0] = 1;
  m.m[0][1] = -s, m.m[1][1] = c, m.m[2][1] = 0.7f;  // m[2][1] would give a roll if read
  // With both entries at 0.7, a roll taken from them would be 45 degrees; the exact zero expected
  // below shows that neither was used.
  m.m[0][2] = 0, m.m[1][2] = 0, m.m[2][2] = 0.7f;
  const EulerDegrees d = MatrixToEulerDegrees(m);
  EXPECT_NEAR(d.pitch, -90.0f, 1e-4f);
  EXPECT_NEAR(d.yaw, 30.0f, 1e-4f);
  EXPECT_EQ(d.roll, 0.0f);
}

TEST(Math3d, MatrixToEulerRadiansOrdersRollPitchYawAndReturnsTranslation) {
  const Matrix3x4 m = EulerDegreesToMatrix({10, 20, 30}, {4, 5, 6});
  Vector3 position;
  const EulerRadians r = MatrixToEulerRadians(m, &position);
  // The expected order is roll 30, pitch 10, yaw 20, unlike the pitch, yaw, roll order of the
  // input.
  ExpectVectorNear(r, {30 * kDegreesToRadians, 10 * kDegreesToRadians, 20 * kDegreesToRadians});
  EXPECT_EQ(position, (Vector3{4, 5, 6}));
}

TEST(Math3d, NormalizeQuaternionLeavesZeroAndScalesOthers) {
  // Dividing by a zero length would give NaN, which equals nothing, so this comparison would fail.
  EXPECT_EQ(NormalizeQuaternion({0, 0, 0, 0}), (Quaternion{0, 0, 0, 0}));
  // The length is 5, hence 3/5 and 4/5.
  const Quaternion q = NormalizeQuaternion({0, 3, 0, 4});
  EXPECT_NEAR(q.y, 0.6f, 1e-7f);
  EXPECT_NEAR(q.w, 0.8f, 1e-7f);
}

TEST(Math3d, AlignQuaternionFlipsOnlyWhenNearerNegated) {
  const Quaternion p{0, 0, 0, 1};
  // The squared distance to p is about 3.97 as given and 0.01 negated, so all four parts change
  // sign; the rotation stays the same.
  EXPECT_EQ(AlignQuaternion(p, {0.1f, 0, 0, -0.99f}), (Quaternion{-0.1f, -0.0f, -0.0f, 0.99f}));
  EXPECT_EQ(AlignQuaternion(p, {0.1f, 0, 0, 0.99f}), (Quaternion{0.1f, 0, 0, 0.99f}));
  // Equally far: kept as it is.
  EXPECT_EQ(AlignQuaternion(p, {1, 0, 0, 0}), (Quaternion{1, 0, 0, 0}));
}

// The right-hand transform acts first. The point (0.5, -1, 2) is shifted to (1.5, -1, 2), turned
// to (1, 1.5, 2) and moved to (2, 3.5, 5).
TEST(Math3d, MultiplyTransformsComposesRotationAndTranslation) {
  const Matrix3x4 yaw90 = EulerDegreesToMatrix({0, 90, 0}, {1, 2, 3});
  const Matrix3x4 shift = EulerDegreesToMatrix({0, 0, 0}, {1, 0, 0});
  const Matrix3x4 product = MultiplyTransforms(yaw90, shift);
  // The shift is rotated by the yaw (x -> y) and then translated.
  ExpectVectorNear(GetMatrixColumn(product, 3), {1, 3, 3});
  const Vector3 p{0.5f, -1, 2};
  ExpectVectorNear(TransformPoint(p, product), TransformPoint(TransformPoint(p, shift), yaw90));
}

TEST(Math3d, InverseTransformPointUndoesTransformPoint) {
  const Matrix3x4 m = EulerDegreesToMatrix({15, -40, 75}, {3, -7, 11});
  const Vector3 p{1.25f, 2.5f, -3.75f};
  ExpectVectorNear(InverseTransformPoint(TransformPoint(p, m), m), p, 1e-5f);
}

TEST(Math3d, MatrixColumnsReadAndWrite) {
  Matrix3x4 m;
  SetMatrixColumn({7, 8, 9}, 1, m);
  EXPECT_EQ(GetMatrixColumn(m, 1), (Vector3{7, 8, 9}));
  // Column 0 still holds its identity value, so the write stayed within column 1.
  EXPECT_EQ(GetMatrixColumn(m, 0), (Vector3{1, 0, 0}));
}

TEST(Math3d, PrintableReplacesNanAndInfinityAndDropsTheSignOfZero) {
  EXPECT_EQ(Printable(std::nanf("")), 0.0f);
  EXPECT_EQ(Printable(INFINITY), 0.0f);
  EXPECT_EQ(Printable(-INFINITY), 0.0f);
  EXPECT_EQ(Printable(-2.5f), -2.5f);
  // Equality can't tell -0.0 from 0.0, so the sign bit is read directly.
  EXPECT_FALSE(std::signbit(Printable(-0.0f)));
  // A tiny negative number is not zero and keeps its sign.
  EXPECT_TRUE(std::signbit(Printable(-1e-30f)));
}

}  // namespace
}  // namespace kw
