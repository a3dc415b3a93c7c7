// On-disk layout of the vertex file (.vvd): header, fixup table and the vertex array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decompiler/format/StudioHeader.h"

namespace kw {

#pragma pack(push, 1)

// Packing to one byte keeps padding out, so each field sits at its file position: four 4-byte
// fields fill bytes 0 to 15, the eight counts bytes 16 to 47, and fixupCount starts at 48.
struct VertexFileHeader {
  char id[4];  // "IDSV"
  int32_t version;
  int32_t checksum;
  int32_t lodCount;
  int32_t lodVertexCount[8];
  int32_t fixupCount;
  int32_t fixupTableOffset;
  int32_t vertexDataOffset;
  int32_t tangentDataOffset;
};

struct VertexFixupRecord {
  int32_t lod;
  int32_t sourceVertexId;
  int32_t vertexCount;
};

// Three floats, three bone numbers and the count byte make 12 + 3 + 1 = 16 bytes, which puts
// position at 16, normal at 28 and texCoord at 40.
struct StudioVertex {
  float weight[3];
  int8_t bone[3];
  uint8_t boneCount;
  Vec3f position;
  Vec3f normal;
  float texCoord[2];  // u, v
};

#pragma pack(pop)

// Four characters without a closing zero, so compare exactly four bytes and not as a C string.
inline constexpr char kVertexFileId[4] = {'I', 'D', 'S', 'V'};
inline constexpr int64_t kTangentStride = 16;

static_assert(sizeof(VertexFileHeader) == 64);
static_assert(offsetof(VertexFileHeader, lodVertexCount) == 16);
static_assert(offsetof(VertexFileHeader, fixupCount) == 48);
static_assert(offsetof(VertexFileHeader, fixupTableOffset) == 52);
static_assert(offsetof(VertexFileHeader, vertexDataOffset) == 56);
static_assert(offsetof(VertexFileHeader, tangentDataOffset) == 60);
static_assert(sizeof(VertexFixupRecord) == 12);
static_assert(sizeof(StudioVertex) == 48);
static_assert(offsetof(StudioVertex, bone) == 12);
static_assert(offsetof(StudioVertex, boneCount) == 15);
static_assert(offsetof(StudioVertex, position) == 16);
static_assert(offsetof(StudioVertex, normal) == 28);
static_assert(offsetof(StudioVertex, texCoord) == 40);

}  // namespace kw
