// Decoding of animation frames into poses: the flag combinations of a bone's record, defaults,
// delta animations, sections, more than 128 bones, damaged chains, and the two pose rewrites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "decompiler/anim/Pose.h"
#include "decompiler/format/Half.h"
#include "decompiler/loader/ModelFiles.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

#include "decompiler/anim/CaseName.h"

namespace kw {
namespace {

using test::MdlAnimation;
using test::MdlAxisStreams;
using test::MdlBone;
using test::MdlBoneAnim;
using test::ModelDescription;

// Describes small models, writes them as model files into a scratch folder, loads them and decodes
// single frames into a Pose, so the expected values cover the path from stored bytes to bone
// transforms. A table runs one-bone models through the record variants; separate tests cover
// several bones, missing data, sections and a damaged file. The last two tests need no files: they
// apply the pose rewrites to bone records made in memory.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Compares the parts with their signs, so a quaternion and its negative count as different
// although they turn alike. The alignment cases depend on this.
void ExpectNear(const Quaternion& actual, const Quaternion& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
  EXPECT_NEAR(actual.w, expected.w, kTolerance) << what;
}

// A bone whose defaults are all distinct, so a test sees which of them a decoder used.
MdlBone DefaultsBone() {
  MdlBone bone;
  bone.name = "root";
  bone.position = {1, 2, 3};
  // These angles and the quaternion below are different rotations on purpose: a record with
  // rotation streams builds on the angles, one without rotation data takes the quaternion.
  bone.rotation = {0.1f, 0.2f, 0.3f};
  bone.quaternion = {0.5f, 0.5f, 0.5f, 0.5f};
  // A stored position of 4 becomes 2 units with this scale, and a stored angle of 10 becomes 0.1
  // radians with the next.
  bone.positionScale = {0.5f, 0.5f, 0.5f};
  bone.rotationScale = {0.01f, 0.01f, 0.01f};
  return bone;
}

// The folder belongs to the caller. The tests declare it ahead of the model, so it outlives the
// model.
Result<LoadedModel> Load(const ModelDescription& description, test::TempDir& dir) {
  return LoadModel(test::WriteModel(description, dir.str()));
}

// Each axis one run over at least the 4 frames of the test animations; the last stored value
// holds for the frames after it.
MdlAxisStreams Axes(std::optional<std::vector<int16_t>> x, std::optional<std::vector<int16_t>> y,
                    std::optional<std::vector<int16_t>> z) {
  MdlAxisStreams axes;
  const std::optional<std::vector<int16_t>>* values[3] = {&x, &y, &z};
  for (int axis = 0; axis < 3; ++axis) {
    // An axis without values keeps no stream at all, which is not the same as a stream of zeros.
    if (!*values[axis]) continue;
    const std::vector<int16_t>& stored = **values[axis];
    // The second number is how many frames the run covers: {10, 20} covers 4, so frames 2 and 3
    // repeat 20. It is stored in one byte, so a list may hold at most 255 values.
    axes[axis] =
        test::MdlStream{{stored, static_cast<uint8_t>(std::max<size_t>(stored.size(), 4))}};
  }
  return axes;
}

// One record and the frame to decode, with the pose expected from it. Flags and alignment are
// copied into the bone; by default no flag is set and the alignment is the identity, so most cases
// leave them out.
struct BoneCase {
  const char* what;
  MdlBoneAnim record;
  int frame;
  Vector3 position;
  Quaternion rotation;
  int32_t boneFlags = 0;
  Quat4f alignment{0, 0, 0, 1};
};

class DecodeBoneTable : public testing::TestWithParam<BoneCase> {};

TEST_P(DecodeBoneTable, DecodesRotationAndPosition) {
  const BoneCase& c = GetParam();
  ModelDescription d;
  // Apart from flags and alignment, the bone is the same in every case, so differences in the
  // result come from the record and the frame.
  MdlBone bone = DefaultsBone();
  bone.flags = c.boneFlags;
  bone.alignment = c.alignment;
  d.bones = {bone};
  MdlAnimation anim;
  anim.frameCount = 4;
  anim.data.bones = {c.record};
  d.animations = {anim};
  test::TempDir dir;
  Result<LoadedModel> model = Load(d, dir);
  ASSERT_TRUE(model) << model.error();

  Pose pose;
  Status decoded = DecodeAnimationPose(*model, 0, c.frame, pose);
  ASSERT_TRUE(decoded) << decoded.error();
  // Stops the test here if the pose is empty, before element 0 is read.
  ASSERT_EQ(pose.size(), 1u);
  ExpectNear(pose.positions[0], c.position, c.what);
  ExpectNear(pose.rotations[0], c.rotation, c.what);
}

// With the scale of 0.01, x adds 0.1 at frame 0 and 0.2 at frame 1, while z adds -0.05 at both
// because its single value is held.
MdlBoneAnim RotationStreams() {
  MdlBoneAnim r;
  r.rotationStreams = Axes(std::vector<int16_t>{10, 20}, std::nullopt, std::vector<int16_t>{-5});
  return r;
}
// With the scale of 0.5, x adds 2 at frame 0 and 4 at frame 1, and z adds 1 at both.
MdlBoneAnim PositionStreams() {
  MdlBoneAnim r;
  r.positionStreams = Axes(std::vector<int16_t>{4, 8}, std::nullopt, std::vector<int16_t>{2});
  return r;
}
MdlBoneAnim BothStreams() {
  MdlBoneAnim r = RotationStreams();
  r.positionStreams = PositionStreams().positionStreams;
  return r;
}
// Holds two rotations that disagree: the packed one is (0, 0, 0, -1), the streams would give
// angles (0.2, 0.2, 0.25). The result shows which one the decoder took.
MdlBoneAnim Quat48AndStreamFlag() {
  MdlBoneAnim r = RotationStreams();
  r.rawRotation48 = test::PackQuat48(0, 0, 0, true);
  return r;
}
// Only x, y and z are packed, with the sign of w; w follows from unit length, here sqrt(1 - 0.36)
// = 0.8. The position values are exact as half floats, so they lose nothing in storage.
MdlBoneAnim Quat64WithRawPosition() {
  MdlBoneAnim r;
  r.rawRotation64 = test::PackQuat64(0.6f, 0, 0, false);
  r.rawPosition = {test::EncodeHalf(1.5f), test::EncodeHalf(-2), test::EncodeHalf(0.25f)};
  return r;
}
// The rotation is two bytes shorter than in the 64-bit record, so a position read at that record's
// distance would come out wrong.
MdlBoneAnim Quat48WithRawPosition() {
  MdlBoneAnim r;
  r.rawRotation48 = test::PackQuat48(0, 0.6f, 0, false);
  r.rawPosition = {test::EncodeHalf(-1), test::EncodeHalf(0), test::EncodeHalf(4)};
  return r;
}
// The argument is a copy, so the caller's record stays as it was. The flag makes the decoded
// values stand alone, without the bone's defaults added.
MdlBoneAnim DeltaRecord(MdlBoneAnim r) {
  r.extraFlags = 0x10;
  return r;
}
// A stored zero adds nothing, yet the record still takes the stream path: the result is the bone's
// angles turned into a quaternion, not its default quaternion.
MdlBoneAnim ZeroRotationStreams() {
  MdlBoneAnim r;
  r.rotationStreams = Axes(std::vector<int16_t>{0}, std::nullopt, std::nullopt);
  return r;
}

// These two must match DefaultsBone, since the cases use them wherever a record leaves a part at
// its default.
const Vector3 kDefaultPosition{1, 2, 3};
const Quaternion kDefaultQuaternion{0.5f, 0.5f, 0.5f, 0.5f};

INSTANTIATE_TEST_SUITE_P(
    Flags, DecodeBoneTable,
    testing::Values(
        // Angles: stream values times 0.01 plus the bone's rotation; no stream on y.
        BoneCase{"rotation streams, frame 0", RotationStreams(), 0, kDefaultPosition,
                 EulerRadiansToQuaternion({0.1f + 0.1f, 0.2f, 0.3f - 0.05f})},
        BoneCase{"rotation streams, frame 1", RotationStreams(), 1, kDefaultPosition,
                 EulerRadiansToQuaternion({0.1f + 0.2f, 0.2f, 0.3f - 0.05f})},
        // Positions: stream values times 0.5 plus the default; y has no stream (offset 0).
        BoneCase{"position streams", PositionStreams(), 1, {1 + 4, 2, 3 + 1}, kDefaultQuaternion},
        BoneCase{"position pointer after the rotation pointer",
                 BothStreams(),
                 0,
                 {1 + 2, 2, 3 + 1},
                 EulerRadiansToQuaternion({0.2f, 0.2f, 0.25f})},
        BoneCase{"0x02 wins over 0x08", Quat48AndStreamFlag(), 0, kDefaultPosition, {0, 0, 0, -1}},
        BoneCase{"64-bit rotation, raw position 8 bytes on",
                 Quat64WithRawPosition(),
                 0,
                 {1.5f, -2, 0.25f},
                 {0.6f, 0, 0, 0.8f}},
        BoneCase{"48-bit rotation, raw position 6 bytes on",
                 Quat48WithRawPosition(),
                 0,
                 {-1, 0, 4},
                 {0, 0.6f, 0, 0.8f}},
        BoneCase{"delta record adds no defaults",
                 DeltaRecord(BothStreams()),
                 1,
                 {4, 0, 1},
                 EulerRadiansToQuaternion({0.2f, 0, -0.05f})},
        BoneCase{
            "delta record without parts", DeltaRecord(MdlBoneAnim{}), 0, {0, 0, 0}, {0, 0, 0, 1}},
        BoneCase{"record without parts keeps the defaults", MdlBoneAnim{}, 0, kDefaultPosition,
                 kDefaultQuaternion},
        BoneCase{"aligned to the bone's alignment", ZeroRotationStreams(), 0, kDefaultPosition,
                 [] {
                   // Its w is about 0.98, so it lies nearer to (0, 0, 0, 1) than to the bone's
                   // alignment (0, 0, 0, -1). Aligning therefore negates all four parts.
                   Quaternion q = EulerRadiansToQuaternion({0.1f, 0.2f, 0.3f});
                   return Quaternion{-q.x, -q.y, -q.z, -q.w};
                 }(),
                 kBoneFlagAlignRotations, Quat4f{0, 0, 0, -1}},
        BoneCase{"alignment flag off", ZeroRotationStreams(), 0, kDefaultPosition,
                 EulerRadiansToQuaternion({0.1f, 0.2f, 0.3f}), 0, Quat4f{0, 0, 0, -1}}),
    test::CaseName());

TEST(DecodeAnimationPose, BonesWithoutRecordTakeDefaultsOrIdentityForDelta) {
  ModelDescription d;
  MdlBone root = DefaultsBone();
  MdlBone child = DefaultsBone();
  child.name = "child";
  child.parent = 0;
  d.bones = {root, child};
  MdlAnimation plain;
  // Only bone 1 gets a record; bone 0 has to be filled in by the decoder.
  plain.data.bones = {[] {
    MdlBoneAnim r = PositionStreams();
    r.bone = 1;
    return r;
  }()};
  MdlAnimation delta = plain;
  delta.name = "delta";
  // Two flags work at different levels: this one makes bones without a record identity, the
  // record's own flag below keeps the defaults out of bone 1. Without the second, bone 1 would
  // come out as (3, 2, 4) instead of (2, 0, 1).
  delta.flags = kAnimationDelta;
  delta.data.bones[0].extraFlags = 0x10;
  d.animations = {plain, delta};
  test::TempDir dir;
  Result<LoadedModel> model = Load(d, dir);
  ASSERT_TRUE(model) << model.error();

  Pose pose;
  ASSERT_TRUE(DecodeAnimationPose(*model, 0, 0, pose));
  ExpectNear(pose.positions[0], kDefaultPosition, "plain, bone 0");
  ExpectNear(pose.rotations[0], kDefaultQuaternion, "plain, bone 0");
  ExpectNear(pose.positions[1], {1 + 2, 2, 3 + 1}, "plain, bone 1");

  // The pose still holds the plain animation's values, so the zeros expected for bone 0 also show
  // that decoding overwrites what was there.
  ASSERT_TRUE(DecodeAnimationPose(*model, 1, 0, pose));
  ExpectNear(pose.positions[0], {0, 0, 0}, "delta, bone 0");
  ExpectNear(pose.rotations[0], {0, 0, 0, 1}, "delta, bone 0");
  ExpectNear(pose.positions[1], {2, 0, 1}, "delta, bone 1");
}

TEST(DecodeAnimationPose, NoDataGivesEveryBoneItsDefault) {
  ModelDescription d;
  d.bones = {DefaultsBone()};
  MdlAnimation anim;
  // Block -1 means the animation has no data. Decoding still succeeds and fills the whole pose.
  anim.data.block = -1;
  d.animations = {anim};
  test::TempDir dir;
  Result<LoadedModel> model = Load(d, dir);
  ASSERT_TRUE(model) << model.error();
  Pose pose;
  ASSERT_TRUE(DecodeAnimationPose(*model, 0, 0, pose));
  ExpectNear(pose.positions[0], kDefaultPosition, "no data");
  ExpectNear(pose.rotations[0], kDefaultQuaternion, "no data");
}

TEST(DecodeAnimationPose, PoseHoldsMoreThan128Bones) {
  ModelDescription d;
  d.bones.assign(200, MdlBone{});
  // The bones form one chain, which puts bone 199 below bone 150. Its x stays 0 all the same,
  // because a pose holds each bone relative to its parent.
  for (int i = 1; i < 200; ++i) d.bones[i].parent = i - 1;
  MdlBoneAnim r;
  r.bone = 150;
  r.positionStreams = Axes(std::vector<int16_t>{7}, std::nullopt, std::nullopt);
  MdlAnimation anim;
  anim.data.bones = {r};
  d.animations = {anim};
  test::TempDir dir;
  Result<LoadedModel> model = Load(d, dir);
  ASSERT_TRUE(model) << model.error();
  Pose pose;
  ASSERT_TRUE(DecodeAnimationPose(*model, 0, 0, pose));
  ASSERT_EQ(pose.size(), 200u);
  EXPECT_EQ(pose.positions[150].x, 7.0f);
  EXPECT_EQ(pose.positions[199].x, 0.0f);
}

TEST(DecodeAnimationPose, SectionsAreDecodedAtTheFrameWithinTheirSection) {
  ModelDescription d;
  d.bones = {MdlBone{}};
  MdlAnimation anim;
  // Frames 0 to 29 lie in section 0 and 30 to 59 in section 1. Frame 60 would fall into section 2
  // by division, but as the last frame it is read from section 3.
  anim.frameCount = 61;
  anim.sectionFrames = 30;
  // Section s holds x = 100 s + local frame; the last frame lies alone in section 3.
  for (int s = 0; s < 4; ++s) {
    std::vector<int16_t> values;
    for (int f = 0; f < 30; ++f) values.push_back(static_cast<int16_t>(100 * s + f));
    MdlBoneAnim r;
    r.positionStreams = Axes(values, std::nullopt, std::nullopt);
    test::MdlAnimData section;
    section.bones = {r};
    anim.sections.push_back(section);
  }
  d.animations = {anim};
  test::TempDir dir;
  Result<LoadedModel> model = Load(d, dir);
  ASSERT_TRUE(model) << model.error();
  Pose pose;
  // Frame 45 is local frame 15 of section 1, hence 115; frame 59 is local frame 29, hence 129;
  // frame 60 is local frame 0 of section 3, hence 300. Frame 3 comes last, so the decoder also has
  // to go back to an earlier section.
  for (auto [frame, expected] : {std::pair{45, 115.0f}, {59, 129.0f}, {60, 300.0f}, {3, 3.0f}}) {
    ASSERT_TRUE(DecodeAnimationPose(*model, 0, frame, pose));
    EXPECT_EQ(pose.positions[0].x, expected) << "frame " << frame;
  }
}

TEST(DecodeAnimationPose, ABrokenChainIsReportedAndThePoseStaysComplete) {
  ModelDescription d;
  d.bones = {DefaultsBone(), DefaultsBone()};
  d.bones[1].parent = 0;
  MdlBoneAnim first = PositionStreams();
  MdlBoneAnim second = PositionStreams();
  second.bone = 1;
  MdlAnimation anim;
  anim.data.bones = {first, second};
  d.animations = {anim};
  test::ModelFileSet files = test::BuildModelFiles(d);
  // Point the first record's nextOffset far past the end of the file.
  const auto header = test::Peek<StudioHeader>(files.mdl, 0);
  const auto record = test::Peek<AnimationRecord>(files.mdl, header.animationOffset);
  const size_t data =
      static_cast<size_t>(header.animationOffset) + static_cast<size_t>(record.animDataOffset);
  test::Patch<int16_t>(files.mdl, data + offsetof(BoneAnimRecord, nextOffset), 0x7FFF);
  test::TempDir dir;
  Result<LoadedModel> model = LoadModel(test::WriteModelFiles(files, dir.str(), "model", d));
  ASSERT_TRUE(model) << model.error();

  Pose pose;
  Status decoded = DecodeAnimationPose(*model, 0, 0, pose);
  EXPECT_FALSE(decoded);
  EXPECT_NE(decoded.error().find("bone animation record"), std::string::npos) << decoded.error();
  ASSERT_EQ(pose.size(), 2u);
  ExpectNear(pose.positions[0], {1 + 2, 2, 3 + 1}, "decoded before the break");
  ExpectNear(pose.positions[1], kDefaultPosition, "default after the break");
}

// Pairs each record with its parent index, -1 for a root. The loop variable is a copy, which
// allows the parent to be set although the list's elements are const.
std::vector<BoneRecord> Bones(std::initializer_list<std::pair<int, BoneRecord>> bones) {
  std::vector<BoneRecord> out;
  for (auto [parent, bone] : bones) {
    bone.parent = parent;
    out.push_back(bone);
  }
  return out;
}

TEST(FixRootRotation, TurnsRootBonesByYaw270AndLeavesChildren) {
  const std::vector<BoneRecord> bones = Bones({{-1, BoneRecord{}}, {0, BoneRecord{}}});
  Pose pose;
  pose.Resize(2);
  // Only positions are set; the rotations keep what Resize gave them, which the last check expects
  // to be the identity.
  pose.positions = {{1, 0, 0}, {1, 0, 0}};
  FixRootRotation(bones, pose);
  ExpectNear(pose.positions[0], {0, -1, 0}, "root position");
  const EulerRadians angles = QuaternionToEulerRadians(pose.rotations[0]);
  // Yaw 270 and yaw -90 are the same turn; the conversion back to angles gives the negative one.
  ExpectNear(angles, {0, 0, -90 * kDegreesToRadians}, "root rotation: yaw -90");
  // Exact comparison, because the child must be left untouched. It follows the turn through its
  // parent.
  EXPECT_EQ(pose.positions[1], (Vector3{1, 0, 0}));
  EXPECT_EQ(pose.rotations[1], (Quaternion{0, 0, 0, 1}));
}

TEST(ApplyDeltaToBindPose, TurnsInTheBonesFrameAndMovesInTheParents) {
  BoneRecord bone{};
  // Sine and cosine of 45 degrees, half the yaw, as a quaternion stores half angles.
  const float s = std::sqrt(0.5f);
  bone.quaternion = {0, 0, s, s};  // yaw 90
  bone.position = {0, 0, 5};
  const std::vector<BoneRecord> bones = Bones({{-1, bone}});
  Pose pose;
  pose.Resize(1);
  // Turned by the bone's yaw, this offset would end at (0, 1, 5), so the result tells the two
  // readings apart.
  pose.positions[0] = {1, 0, 0};
  pose.rotations[0] = EulerRadiansToQuaternion({0, 0, 10 * kDegreesToRadians});
  ApplyDeltaToBindPose(bones, pose);
  // The compiler made the delta as animation minus reference: the offset is added as it is,
  // not turned by the bone's rotation (that was off by up to 13 units on real models).
  ExpectNear(pose.positions[0], {1, 0, 5}, "position");
  ExpectNear(QuaternionToEulerRadians(pose.rotations[0]), {0, 0, 100 * kDegreesToRadians},
             "rotation: yaw 90 + 10");
}

}  // namespace
}  // namespace kw
