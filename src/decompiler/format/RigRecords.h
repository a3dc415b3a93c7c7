// On-disk layouts of the procedural bone rules (jiggle, quaternion interpolation, aim-at), the
// IK rules and locks, the sequence layers and the movement records of a compiled model file.
// Offsets in a record count from the record's first byte. Pinned by size and offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decompiler/format/ModelRecords.h"

namespace kw {

#pragma pack(push, 1)

// BoneRecord::procType values; procOffset counts from the bone record.
inline constexpr int32_t kProcAxisInterp = 1;
inline constexpr int32_t kProcQuatInterp = 2;
inline constexpr int32_t kProcAimAtBone = 3;
inline constexpr int32_t kProcAimAtAttachment = 4;
inline constexpr int32_t kProcJiggle = 5;

struct JiggleBoneRecord {
  int32_t flags;
  float length;
  float tipMass;
  float yawStiffness, yawDamping;
  float pitchStiffness, pitchDamping;
  float alongStiffness, alongDamping;
  float angleLimit;                              // radians
  float minYaw, maxYaw, yawFriction, yawBounce;  // radians for the limits
  float minPitch, maxPitch, pitchFriction, pitchBounce;
  float baseMass, baseStiffness, baseDamping;
  float baseMinLeft, baseMaxLeft, baseLeftFriction;
  float baseMinUp, baseMaxUp, baseUpFriction;
  float baseMinForward, baseMaxForward, baseForwardFriction;
};
inline constexpr int32_t kJiggleFlexible = 0x01;
inline constexpr int32_t kJiggleRigid = 0x02;
inline constexpr int32_t kJiggleYawConstraint = 0x04;
inline constexpr int32_t kJigglePitchConstraint = 0x08;
inline constexpr int32_t kJiggleAngleConstraint = 0x10;
inline constexpr int32_t kJiggleLengthConstraint = 0x20;
inline constexpr int32_t kJiggleBaseSpring = 0x40;

struct QuatInterpBoneRecord {
  int32_t control;  // the bone whose rotation drives the helper
  int32_t triggerCount;
  int32_t triggerOffset;  // counts from this record
};

struct QuatInterpTriggerRecord {
  float inverseTolerance;  // 1 / tolerance in radians
  Quat4f trigger;
  Vec3f position;
  Quat4f rotation;
};

struct AimAtBoneRecord {
  int32_t parent;
  int32_t aim;  // a bone, or an attachment for kProcAimAtAttachment
  Vec3f aimVector;
  Vec3f upVector;
  Vec3f basePosition;
};

struct IkRuleRecord {
  int32_t index;
  int32_t type;
  int32_t chain;
  int32_t bone;
  int32_t slot;
  float height;
  float radius;
  float floor;
  Vec3f position;
  Quat4f rotation;
  int32_t compressedErrorOffset;
  int32_t unused64;
  int32_t firstErrorFrame;
  int32_t errorOffset;
  float start, peak, tail, end;  // cycles
  float unused92;
  float contact;  // cycle
  float drop;
  float top;
  int32_t unused108[3];
  int32_t attachmentNameOffset;
  int32_t unused124[7];
};
inline constexpr int32_t kIkSelf = 1;
inline constexpr int32_t kIkWorld = 2;
inline constexpr int32_t kIkGround = 3;
inline constexpr int32_t kIkRelease = 4;
inline constexpr int32_t kIkAttachment = 5;
inline constexpr int32_t kIkUnlatch = 6;

struct IkLockRecord {
  int32_t chain;
  float positionWeight;
  float localRotationWeight;
  int32_t flags;
  int32_t unused[4];
};

struct AutoLayerRecord {
  int16_t sequence;
  int16_t pose;
  int32_t flags;
  float start, peak, tail, end;
};
inline constexpr int32_t kLayerPost = 0x10;
inline constexpr int32_t kLayerSpline = 0x40;
inline constexpr int32_t kLayerCrossFade = 0x80;
inline constexpr int32_t kLayerNoBlend = 0x200;
inline constexpr int32_t kLayerLocal = 0x1000;
inline constexpr int32_t kLayerPose = 0x4000;

struct MovementRecord {
  int32_t endFrame;
  int32_t motionFlags;
  float v0, v1;
  float angle;
  Vec3f vector;
  Vec3f position;
};
// Motion bits of an animation's flags and movement records: which parts of the root bone's motion
// the compiler took out of the frames.
inline constexpr int32_t kMotionX = 0x1;
inline constexpr int32_t kMotionY = 0x2;
inline constexpr int32_t kMotionZ = 0x4;
inline constexpr int32_t kMotionXR = 0x8;
inline constexpr int32_t kMotionYR = 0x10;
inline constexpr int32_t kMotionZR = 0x20;
inline constexpr int32_t kMotionLX = 0x40;
inline constexpr int32_t kMotionLY = 0x80;
inline constexpr int32_t kMotionLZ = 0x100;
inline constexpr int32_t kMotionLXR = 0x200;
inline constexpr int32_t kMotionLYR = 0x400;
inline constexpr int32_t kMotionLZR = 0x800;
inline constexpr int32_t kMotionLinear = 0x1000;

#pragma pack(pop)

static_assert(offsetof(BoneRecord, procType) == 164);
static_assert(offsetof(BoneRecord, procOffset) == 168);
static_assert(sizeof(JiggleBoneRecord) == 120);
static_assert(offsetof(JiggleBoneRecord, angleLimit) == 36);
static_assert(offsetof(JiggleBoneRecord, minPitch) == 56);
static_assert(offsetof(JiggleBoneRecord, baseMass) == 72);
static_assert(offsetof(JiggleBoneRecord, baseMinForward) == 108);
static_assert(sizeof(QuatInterpBoneRecord) == 12);
static_assert(sizeof(QuatInterpTriggerRecord) == 48);
static_assert(offsetof(QuatInterpTriggerRecord, position) == 20);
static_assert(sizeof(AimAtBoneRecord) == 44);
static_assert(sizeof(IkRuleRecord) == 152);
static_assert(offsetof(IkRuleRecord, height) == 20);
static_assert(offsetof(IkRuleRecord, position) == 32);
static_assert(offsetof(IkRuleRecord, start) == 76);
static_assert(offsetof(IkRuleRecord, contact) == 96);
static_assert(offsetof(IkRuleRecord, attachmentNameOffset) == 120);
static_assert(sizeof(IkLockRecord) == 32);
static_assert(sizeof(AutoLayerRecord) == 24);
static_assert(sizeof(MovementRecord) == 44);

}  // namespace kw
