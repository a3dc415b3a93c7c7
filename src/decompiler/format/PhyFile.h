// On-disk layout of the collision file (.phy) beside a compiled model: a header, then per solid
// a byte count and a compact surface of convex hulls ("ledges") in the physics engine's own
// units and axes, then the key-value text. Bit-packed words are kept as whole words here and
// taken apart by the accessors below, so that nothing depends on a compiler's bit-field order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decompiler/format/StudioHeader.h"

namespace kw {

#pragma pack(push, 1)

struct PhyFileHeader {
  int32_t size;  // bytes of this header; the first solid starts there
  int32_t id;
  int32_t solidCount;
  int32_t checksum;  // the model file's checksum
};

// Each solid: an i32 byte count, then that many bytes: either this record followed by the
// compact surface, or (files of the first engine release) the compact surface alone.
struct PhySolidHeader {
  char id[4];  // "VPHY"
  int16_t version;
  int16_t modelType;    // 0: compact surface; 1: a MOPP tree, which is not read here
  int32_t surfaceSize;  // bytes of the compact surface that follows
  Vec3f dragAxisAreas;
  int32_t axisMapSize;
};

struct PhyCompactSurface {
  Vec3f massCenter;
  Vec3f rotationInertia;
  float upperLimitRadius;
  uint32_t deviationAndSize;    // bits 0-7 surface deviation, bits 8-31 byte size
  int32_t ledgeTreeRootOffset;  // from the start of this record
  int32_t reserved[2];
  char id[4];  // "IVPS"
};

// A node of the bounding tree over the hulls. A leaf (rightNodeOffset 0) names one hull of
// the collision model; an inner node's ledge is only the hull of its children. The left child
// follows the node directly.
struct PhyLedgeTreeNode {
  int32_t rightNodeOffset;  // from the start of this node; 0 for a leaf
  int32_t ledgeOffset;      // from the start of this node
  Vec3f center;
  float radius;
  uint8_t boxSizes[3];
  uint8_t unused;
};

// One convex hull: its triangles follow the record; its points lie at pointOffset.
struct PhyLedge {
  int32_t pointOffset;    // from the start of this record
  int32_t clientData;     // the model compiler stores the bone number + 1 of a jointed solid
  uint32_t flagsAndSize;  // bits 0-1 has children, 2-3 compact, 8-31 size / 16
  int16_t triangleCount;
  int16_t reserved;
};

struct PhyTriangle {
  uint32_t indices;   // bits 0-11 triangle number, 12-23 pierce number, 24-30 material
  uint32_t edges[3];  // bits 0-15 start point, 16-30 opposite edge, 31 virtual
};

struct PhyPoint {
  float x, y, z;
  float unused;
};

#pragma pack(pop)

inline constexpr char kPhySolidId[4] = {'V', 'P', 'H', 'Y'};
inline constexpr char kPhySurfaceId[4] = {'I', 'V', 'P', 'S'};
inline constexpr int16_t kPhyModelTypeCompactSurface = 0;

inline int EdgeStartPoint(uint32_t edge) {
  return static_cast<int>(edge & 0xffffu);
}

static_assert(sizeof(PhyFileHeader) == 16);
static_assert(offsetof(PhyFileHeader, solidCount) == 8);
static_assert(offsetof(PhyFileHeader, checksum) == 12);
static_assert(sizeof(PhySolidHeader) == 28);
static_assert(offsetof(PhySolidHeader, modelType) == 6);
static_assert(offsetof(PhySolidHeader, surfaceSize) == 8);
static_assert(offsetof(PhySolidHeader, dragAxisAreas) == 12);
static_assert(offsetof(PhySolidHeader, axisMapSize) == 24);
static_assert(sizeof(PhyCompactSurface) == 48);
static_assert(offsetof(PhyCompactSurface, upperLimitRadius) == 24);
static_assert(offsetof(PhyCompactSurface, deviationAndSize) == 28);
static_assert(offsetof(PhyCompactSurface, ledgeTreeRootOffset) == 32);
static_assert(offsetof(PhyCompactSurface, id) == 44);
static_assert(sizeof(PhyLedgeTreeNode) == 28);
static_assert(offsetof(PhyLedgeTreeNode, center) == 8);
static_assert(offsetof(PhyLedgeTreeNode, boxSizes) == 24);
static_assert(sizeof(PhyLedge) == 16);
static_assert(offsetof(PhyLedge, flagsAndSize) == 8);
static_assert(offsetof(PhyLedge, triangleCount) == 12);
static_assert(sizeof(PhyTriangle) == 16);
static_assert(offsetof(PhyTriangle, edges) == 4);
static_assert(sizeof(PhyPoint) == 16);

}  // namespace kw
