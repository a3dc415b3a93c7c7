// On-disk layout of the header at the start of a compiled model file (.mdl); the animation block
// file starts with the same header. Plain little-endian records, pinned by size and offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kw {

#pragma pack(push, 1)

struct Vec3f {
  float x, y, z;
};
static_assert(sizeof(Vec3f) == 12);

struct StudioHeader {
  char id[4];
  int32_t version;
  int32_t checksum;
  char name[64];
  int32_t length;
  Vec3f eyePosition;
  Vec3f illumPosition;
  float hullAndViewBounds[12];
  int32_t flags;
  int32_t boneCount;
  int32_t boneOffset;
  int32_t boneControllerCount;
  int32_t boneControllerOffset;
  int32_t hitboxSetCount;
  int32_t hitboxSetOffset;
  int32_t animationCount;
  int32_t animationOffset;
  int32_t sequenceCount;
  int32_t sequenceOffset;
  int32_t activityListVersion;
  int32_t eventsIndexed;
  int32_t textureCount;
  int32_t textureOffset;
  int32_t cdTextureCount;
  int32_t cdTextureOffset;
  int32_t skinReferenceCount;
  int32_t skinFamilyCount;
  int32_t skinOffset;
  int32_t bodyPartCount;
  int32_t bodyPartOffset;
  int32_t attachmentCount;
  int32_t attachmentOffset;
  int32_t nodeCount;
  int32_t nodeOffset;
  int32_t nodeNameOffset;
  int32_t flexDescCount;
  int32_t flexDescOffset;
  int32_t flexControllerCount;
  int32_t flexControllerOffset;
  int32_t flexRuleCount;
  int32_t flexRuleOffset;
  int32_t ikChainCount;
  int32_t ikChainOffset;
  int32_t mouthCount;
  int32_t mouthOffset;
  int32_t poseParameterCount;
  int32_t poseParameterOffset;
  int32_t surfacePropOffset;
  int32_t keyValueOffset;
  int32_t keyValueSize;
  int32_t ikAutoPlayLockCount;
  int32_t ikAutoPlayLockOffset;
  float mass;
  int32_t contents;
  int32_t includeModelCount;
  int32_t includeModelOffset;
  uint32_t virtualModelSlot;  // run-time slot in the engine; zero in files, never used here
  int32_t animBlockNameOffset;
  int32_t animBlockCount;
  int32_t animBlockOffset;
  uint32_t animBlockDataSlot;  // run-time slot; the loader keeps the block file beside the image
  int32_t boneTableByNameOffset;
  uint32_t vertexBaseSlot;  // run-time slot; the loader keeps the vertex file beside the image
  uint32_t indexBaseSlot;
  uint8_t constDirectionalLightDot;
  uint8_t rootLod;
  uint8_t reserved378[2];
  int32_t zeroFrameCacheOffset;  // only touched by the animation block file conversion
  uint8_t reserved384[24];       // later header fields, not read
};

#pragma pack(pop)

static_assert(sizeof(StudioHeader) == 408);
static_assert(offsetof(StudioHeader, version) == 4);
static_assert(offsetof(StudioHeader, name) == 12);
static_assert(offsetof(StudioHeader, eyePosition) == 80);
static_assert(offsetof(StudioHeader, illumPosition) == 92);
static_assert(offsetof(StudioHeader, flags) == 152);
static_assert(offsetof(StudioHeader, boneCount) == 156);
static_assert(offsetof(StudioHeader, hitboxSetCount) == 172);
static_assert(offsetof(StudioHeader, animationCount) == 180);
static_assert(offsetof(StudioHeader, sequenceCount) == 188);
static_assert(offsetof(StudioHeader, textureCount) == 204);
static_assert(offsetof(StudioHeader, cdTextureCount) == 212);
static_assert(offsetof(StudioHeader, skinReferenceCount) == 220);
static_assert(offsetof(StudioHeader, skinOffset) == 228);
static_assert(offsetof(StudioHeader, bodyPartCount) == 232);
static_assert(offsetof(StudioHeader, attachmentCount) == 240);
static_assert(offsetof(StudioHeader, nodeCount) == 248);
static_assert(offsetof(StudioHeader, nodeNameOffset) == 256);
static_assert(offsetof(StudioHeader, flexDescCount) == 260);
static_assert(offsetof(StudioHeader, flexControllerCount) == 268);
static_assert(offsetof(StudioHeader, flexRuleCount) == 276);
static_assert(offsetof(StudioHeader, ikChainCount) == 284);
static_assert(offsetof(StudioHeader, mouthCount) == 292);
static_assert(offsetof(StudioHeader, poseParameterCount) == 300);
static_assert(offsetof(StudioHeader, surfacePropOffset) == 308);
static_assert(offsetof(StudioHeader, keyValueOffset) == 312);
static_assert(offsetof(StudioHeader, keyValueSize) == 316);
static_assert(offsetof(StudioHeader, mass) == 328);
static_assert(offsetof(StudioHeader, includeModelCount) == 336);
static_assert(offsetof(StudioHeader, animBlockNameOffset) == 348);
static_assert(offsetof(StudioHeader, animBlockCount) == 352);
static_assert(offsetof(StudioHeader, animBlockOffset) == 356);
static_assert(offsetof(StudioHeader, animBlockDataSlot) == 360);
static_assert(offsetof(StudioHeader, vertexBaseSlot) == 368);
static_assert(offsetof(StudioHeader, constDirectionalLightDot) == 376);
static_assert(offsetof(StudioHeader, zeroFrameCacheOffset) == 380);

// Model version whose strip files are first tried with the 33-byte strip group layout.
inline constexpr int32_t kVersionWithLongStripGroups = 49;

}  // namespace kw
