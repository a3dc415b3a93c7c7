// On-disk layout of the strip file (.dx80.vtx, .vtx, .dx90.vtx, .sw.vtx): packed records without
// padding, offsets counted from the record that holds them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kw {

#pragma pack(push, 1)

struct StripFileHeader {
  int32_t version;  // above 7: a layout this program does not read
  int32_t vertexCacheSize;
  uint16_t maxBonesPerStrip;
  uint16_t maxBonesPerTriangle;
  int32_t maxBonesPerVertex;
  int32_t checksum;
  int32_t lodCount;
  int32_t materialReplacementListOffset;
  int32_t bodyPartCount;
  int32_t bodyPartOffset;
};

struct StripBodyPartRecord {
  int32_t modelCount;
  int32_t modelOffset;
};

struct StripModelRecord {
  int32_t lodCount;
  int32_t lodOffset;
};

struct StripLodRecord {
  int32_t meshCount;
  int32_t meshOffset;
  float switchPoint;  // exactly -1.0 marks the shadow level of detail
};

struct StripMeshRecord {
  int32_t stripGroupCount;
  int32_t stripGroupOffset;
  uint8_t flags;
};

// The first 25 bytes of a strip group; the long layout appends two i32 that are not read.
struct StripGroupRecord {
  int32_t vertexCount;
  int32_t vertexOffset;
  int32_t indexCount;
  int32_t indexOffset;
  int32_t stripCount;
  int32_t stripOffset;
  uint8_t flags;
};

struct StripRecord {
  int32_t indexCount;
  int32_t indexOffset;  // first index in the group's index list, counted in indices
  int32_t vertexCount;
  int32_t vertexOffset;
  int16_t boneCount;
  uint8_t flags;  // kStripIsTriangleStrip: a triangle strip, otherwise a triangle list
  int32_t boneStateChangeCount;
  int32_t boneStateChangeOffset;
};
inline constexpr uint8_t kStripIsTriangleStrip = 0x2;

struct StripVertex {
  uint8_t boneWeightIndex[3];
  uint8_t boneCount;
  uint16_t meshVertex;  // vertex number within the mesh, the link to the vertex file
  int8_t boneId[3];
};

#pragma pack(pop)

inline constexpr int32_t kMaxStripFileVersion = 7;
inline constexpr int64_t kShortStripGroupStride = 25;
inline constexpr int64_t kLongStripGroupStride = 33;

static_assert(sizeof(StripFileHeader) == 36);
static_assert(offsetof(StripFileHeader, lodCount) == 20);
static_assert(offsetof(StripFileHeader, bodyPartCount) == 28);
static_assert(offsetof(StripFileHeader, bodyPartOffset) == 32);
static_assert(sizeof(StripBodyPartRecord) == 8);
static_assert(sizeof(StripModelRecord) == 8);
static_assert(sizeof(StripLodRecord) == 12);
static_assert(offsetof(StripLodRecord, switchPoint) == 8);
static_assert(sizeof(StripMeshRecord) == 9);
static_assert(offsetof(StripMeshRecord, flags) == 8);
static_assert(sizeof(StripGroupRecord) == kShortStripGroupStride);
static_assert(offsetof(StripGroupRecord, stripOffset) == 20);
static_assert(offsetof(StripGroupRecord, flags) == 24);
static_assert(sizeof(StripRecord) == 27);
static_assert(offsetof(StripRecord, boneCount) == 16);
static_assert(offsetof(StripRecord, flags) == 18);
static_assert(offsetof(StripRecord, boneStateChangeCount) == 19);
static_assert(offsetof(StripRecord, boneStateChangeOffset) == 23);
static_assert(sizeof(StripVertex) == 9);
static_assert(offsetof(StripVertex, meshVertex) == 4);
static_assert(offsetof(StripVertex, boneId) == 6);

}  // namespace kw
