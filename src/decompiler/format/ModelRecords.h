// On-disk layouts of the skeleton, material, mesh, flex and rigging records of a compiled model
// file. Offsets in a record count from the record's first byte. Pinned by size and offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decompiler/format/StudioHeader.h"

namespace kw {

#pragma pack(push, 1)

// Sixteen bytes with w last. BoneRecord holds two of these, at bytes 44 and 144, so the order of
// the four floats is part of the file format.
struct Quat4f {
  float x, y, z, w;
};
// Three rows of four floats stored row by row, 48 bytes: m[1][0] is the fifth float, at byte 16.
struct Matrix3x4f {
  float m[3][4];
};

// The name is found from the record's place in the image, so a bare copy of the record is not
// enough; Rec keeps that position. With a table at 408, bone 2 starts at 408 + 2 * 216 = 840, and
// a nameOffset of 1000 leads to byte 1840.
struct BoneRecord {
  int32_t nameOffset;
  int32_t parent;  // -1 for a root bone
  int32_t boneController[6];
  Vec3f position;
  Quat4f quaternion;
  Vec3f rotation;  // Euler angles in radians about x, y, z
  Vec3f positionScale;
  Vec3f rotationScale;
  Matrix3x4f poseToBone;
  Quat4f alignment;
  int32_t flags;
  int32_t procType;
  int32_t procOffset;
  int32_t physicsBone;
  int32_t surfacePropOffset;
  int32_t contents;
  int32_t reserved[8];
};
// A single bit of BoneRecord::flags, to be tested with a mask because other bits may be set beside
// it.
inline constexpr int32_t kBoneFlagAlignRotations = 0x00100000;

// The hitboxes are reached through the set: hitboxOffset is added to the position of this set, not
// to that of the table or the file, so two sets sharing one hitbox array would hold different
// offsets.
struct HitboxSetRecord {
  int32_t nameOffset;
  int32_t hitboxCount;
  int32_t hitboxOffset;
};

// The reserved words take part in the 68-byte distance from one hitbox to the next and cannot be
// dropped, although they carry nothing.
struct HitboxRecord {
  int32_t bone;
  int32_t group;
  Vec3f boundsMin;
  Vec3f boundsMax;
  int32_t nameOffset;
  int32_t reserved[8];
};

// Only the first 8 bytes carry named values; the 14 reserved words fill the record up to its
// 64-byte stride.
struct TextureRecord {
  int32_t nameOffset;
  int32_t flags;
  int32_t reserved[14];
};

// First step of the path body part, model, mesh: modelOffset starts from this record, and
// meshOffset in turn from the ModelRecord it leads to.
struct BodyPartRecord {
  int32_t nameOffset;
  int32_t modelCount;
  int32_t base;
  int32_t modelOffset;
};

// The name is stored inside the record rather than by offset. Nothing in the layout forces a
// terminator into its 64 bytes, so reading it has to stop at the array's end.
struct ModelRecord {
  char name[64];
  int32_t type;
  float boundingRadius;
  int32_t meshCount;
  int32_t meshOffset;
  int32_t vertexCount;
  // Divide by 48 for a vertex number: 4800 means that the model starts at vertex 100. A mesh with
  // vertexOffset 20 then starts at vertex 120, and its vertex 5 is vertex 125 of the array.
  int32_t vertexIndex;  // byte position of the first vertex in the vertex array (48 per vertex)
  int32_t tangentIndex;
  int32_t attachmentCount;
  int32_t attachmentOffset;
  int32_t eyeballCount;
  int32_t eyeballOffset;
  // The slots stay 32 bits wide whatever the pointer size of the build; a real pointer here would
  // move the fields behind it and change the 148-byte stride.
  uint32_t vertexDataSlot;   // run-time slot; kept beside the image by the loader
  uint32_t tangentDataSlot;  // run-time slot
  int32_t reserved[8];
};

// The link to the model works in both directions. For a model at 5000 whose first mesh is at 5148,
// meshOffset is 148 and the mesh's modelOffset is -148, so adding it to the mesh's position gives
// 5000 again.
struct MeshRecord {
  int32_t material;
  int32_t modelOffset;  // negative distance back to the owning ModelRecord
  int32_t vertexCount;
  int32_t vertexOffset;  // first vertex, counted from the model's first vertex
  int32_t flexCount;
  int32_t flexOffset;
  int32_t materialType;
  int32_t materialParam;
  int32_t meshId;
  Vec3f center;
  uint32_t modelVertexDataSlot;  // run-time slot
  int32_t lodVertexCount[8];
  int32_t reserved[8];
};

// MeshRecord::materialType of an eyeball's mesh; its materialParam is the eyeball's number.
inline constexpr int32_t kMeshMaterialEyeball = 1;

// The matrix starts at byte 12, directly after three integers, and fills 48 bytes; the reserved
// words complete the 92.
struct AttachmentRecord {
  int32_t nameOffset;
  int32_t flags;
  int32_t bone;
  Matrix3x4f matrix;
  int32_t reserved[8];
};

// Holds nothing but a name. Other records, such as FlexRecord and MouthRecord, refer to a
// descriptor by its number, so the order of this table matters.
struct FlexDescRecord {
  int32_t nameOffset;
};

struct FlexControllerRecord {
  int32_t typeOffset;
  int32_t nameOffset;
  int32_t globalIndex;
  float min;
  float max;
};

// The opCount operations at opOffset form a postfix program run on a stack of floats. Fetching a
// controller that stands at 0.5, pushing the constant 0.5 and multiplying leaves 0.25 for the
// flex.
struct FlexRuleRecord {
  int32_t flex;
  int32_t opCount;
  int32_t opOffset;
};

// The meaning of value depends on op, so op has to be looked at first.
struct FlexOpRecord {
  int32_t op;
  int32_t value;  // an index, or the bits of an f32 constant (see ValueAsFloat)

  // Copies the bits instead of converting the number: a value of 1065353216 (0x3F800000) gives
  // 1.0, where a cast would give 1065353216.0. The result is meaningful only for kFlexOpConstant.
  float ValueAsFloat() const {
    float f;
    std::memcpy(&f, &value, sizeof f);
    return f;
  }
};
// These numbers are stored in the file and cannot be renumbered. They have gaps (9 to 12 and 17
// have no name here), so code that switches on op needs a branch for other values.
inline constexpr int32_t kFlexOpConstant = 1;
inline constexpr int32_t kFlexOpFetchController = 2;
inline constexpr int32_t kFlexOpFetchFlex = 3;
inline constexpr int32_t kFlexOpAdd = 4;
inline constexpr int32_t kFlexOpSubtract = 5;
inline constexpr int32_t kFlexOpMultiply = 6;
inline constexpr int32_t kFlexOpDivide = 7;
inline constexpr int32_t kFlexOpNegate = 8;
inline constexpr int32_t kFlexOpMax = 13;
inline constexpr int32_t kFlexOpMin = 14;
// The two mappings split one controller into two halves: at -0.25 this one gives 0.25 and
// kFlexOpTwoWay1 gives 0.
inline constexpr int32_t kFlexOpTwoWay0 = 15;   // controller -1..0 mapped to 1..0
inline constexpr int32_t kFlexOpTwoWay1 = 16;   // controller 0..1 clamped
// With value 3 and 0.5, 0.5 and 1 on top of the stack, the result is 0.25.
inline constexpr int32_t kFlexOpCombo = 18;     // product of the top `value` entries
// Uses value + 1 entries: with value 2, 0.5 and 0.8 on top and 1 below them, the result is 1 * (1
// - 0.4) = 0.6.
inline constexpr int32_t kFlexOpDominate = 19;  // entry below times 1 - product of the top `value`

struct FlexRecord {
  int32_t flexDesc;
  float target0, target1, target2, target3;
  int32_t vertAnimCount;
  int32_t vertAnimOffset;
  // Because 0 stands for none, descriptor 0 cannot be named as a partner.
  int32_t flexPair;  // descriptor of the paired right-hand flex, 0 for none
  uint8_t vertAnimType;
  uint8_t reserved[27];
};

// The deltas are raw half bits that need DecodeHalf before any arithmetic: 0x3800 decodes to 0.5.
struct VertAnimRecord {
  uint16_t index;  // vertex number within the mesh
  uint8_t speed;
  uint8_t side;
  uint16_t delta[3];  // half-precision position delta
  uint16_t normalDelta[3];
};

// A mesh whose materialType is kMeshMaterialEyeball points here by number through materialParam,
// so eyeballs must keep their file order.
struct EyeballRecord {
  int32_t nameOffset;
  int32_t bone;
  Vec3f origin;
  float zOffset;
  float radius;
  Vec3f up;
  Vec3f forward;
  int32_t texture;
  int32_t irisTexture;
  float irisScale;
  int32_t unused64;
  int32_t upperFlexDesc[3];
  int32_t lowerFlexDesc[3];
  float upperTarget[3];
  float lowerTarget[3];
  int32_t upperLidFlexDesc;
  int32_t lowerLidFlexDesc;
  int32_t reserved[12];
};

struct MouthRecord {
  int32_t bone;
  Vec3f forward;
  int32_t flexDesc;
};

struct PoseParameterRecord {
  int32_t nameOffset;
  int32_t flags;
  float start;
  float end;
  float loop;
};

struct IkChainRecord {
  int32_t nameOffset;
  int32_t linkType;
  int32_t linkCount;
  int32_t linkOffset;
};

// Links are reached from IkChainRecord::linkOffset, counted from the chain; the three unused words
// belong to the 28-byte stride.
struct IkLinkRecord {
  int32_t bone;
  Vec3f kneeDirection;
  int32_t unused[3];
};

struct IncludeModelRecord {
  int32_t labelOffset;
  int32_t nameOffset;
};

#pragma pack(pop)

// sizeof is also the default stride of ByteReader::Array, so a record 4 bytes too long would put
// element 10 off by 40 bytes. The offset checks catch what a size check misses, such as two fields
// of equal width changing places.
static_assert(sizeof(BoneRecord) == 216);
static_assert(offsetof(BoneRecord, parent) == 4);
static_assert(offsetof(BoneRecord, position) == 32);
static_assert(offsetof(BoneRecord, quaternion) == 44);
static_assert(offsetof(BoneRecord, rotation) == 60);
static_assert(offsetof(BoneRecord, positionScale) == 72);
static_assert(offsetof(BoneRecord, rotationScale) == 84);
static_assert(offsetof(BoneRecord, poseToBone) == 96);
static_assert(offsetof(BoneRecord, alignment) == 144);
static_assert(offsetof(BoneRecord, flags) == 160);
static_assert(sizeof(HitboxSetRecord) == 12);
static_assert(sizeof(HitboxRecord) == 68);
static_assert(offsetof(HitboxRecord, boundsMin) == 8);
static_assert(offsetof(HitboxRecord, boundsMax) == 20);
static_assert(offsetof(HitboxRecord, nameOffset) == 32);
static_assert(sizeof(TextureRecord) == 64);
static_assert(sizeof(BodyPartRecord) == 16);
static_assert(offsetof(BodyPartRecord, modelOffset) == 12);
static_assert(sizeof(ModelRecord) == 148);
static_assert(offsetof(ModelRecord, type) == 64);
static_assert(offsetof(ModelRecord, meshCount) == 72);
static_assert(offsetof(ModelRecord, vertexCount) == 80);
static_assert(offsetof(ModelRecord, vertexIndex) == 84);
static_assert(offsetof(ModelRecord, eyeballCount) == 100);
static_assert(offsetof(ModelRecord, eyeballOffset) == 104);
static_assert(offsetof(ModelRecord, vertexDataSlot) == 108);
static_assert(offsetof(ModelRecord, tangentDataSlot) == 112);
static_assert(sizeof(MeshRecord) == 116);
static_assert(offsetof(MeshRecord, vertexOffset) == 12);
static_assert(offsetof(MeshRecord, flexCount) == 16);
static_assert(offsetof(MeshRecord, meshId) == 32);
static_assert(offsetof(MeshRecord, center) == 36);
static_assert(offsetof(MeshRecord, modelVertexDataSlot) == 48);
static_assert(offsetof(MeshRecord, lodVertexCount) == 52);
static_assert(sizeof(AttachmentRecord) == 92);
static_assert(offsetof(AttachmentRecord, bone) == 8);
static_assert(offsetof(AttachmentRecord, matrix) == 12);
static_assert(sizeof(FlexDescRecord) == 4);
static_assert(sizeof(FlexControllerRecord) == 20);
static_assert(offsetof(FlexControllerRecord, min) == 12);
static_assert(sizeof(FlexRuleRecord) == 12);
static_assert(sizeof(FlexOpRecord) == 8);
static_assert(offsetof(FlexOpRecord, value) == 4);
static_assert(sizeof(FlexRecord) == 60);
static_assert(offsetof(FlexRecord, vertAnimCount) == 20);
static_assert(offsetof(FlexRecord, flexPair) == 28);
static_assert(offsetof(FlexRecord, vertAnimType) == 32);
static_assert(sizeof(VertAnimRecord) == 16);
static_assert(offsetof(VertAnimRecord, delta) == 4);
static_assert(offsetof(VertAnimRecord, normalDelta) == 10);
// The last named field ends at byte 124, and 12 reserved words bring the record to 172.
static_assert(sizeof(EyeballRecord) == 172);
static_assert(offsetof(EyeballRecord, zOffset) == 20);
static_assert(offsetof(EyeballRecord, up) == 28);
static_assert(offsetof(EyeballRecord, texture) == 52);
static_assert(offsetof(EyeballRecord, irisScale) == 60);
static_assert(offsetof(EyeballRecord, upperFlexDesc) == 68);
static_assert(offsetof(EyeballRecord, upperTarget) == 92);
static_assert(offsetof(EyeballRecord, lowerTarget) == 104);
static_assert(offsetof(EyeballRecord, upperLidFlexDesc) == 116);
static_assert(offsetof(EyeballRecord, lowerLidFlexDesc) == 120);
static_assert(sizeof(MouthRecord) == 20);
static_assert(offsetof(MouthRecord, flexDesc) == 16);
static_assert(sizeof(PoseParameterRecord) == 20);
static_assert(offsetof(PoseParameterRecord, loop) == 16);
static_assert(sizeof(IkChainRecord) == 16);
static_assert(sizeof(IkLinkRecord) == 28);
static_assert(offsetof(IkLinkRecord, kneeDirection) == 4);
static_assert(sizeof(IncludeModelRecord) == 8);

}  // namespace kw
