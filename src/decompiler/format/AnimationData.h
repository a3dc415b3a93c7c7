// On-disk layout of the per-bone animation data that an animation's data offset leads to: a
// chain of bone records, each followed by packed rotations/positions or value-stream pointers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kw {

#pragma pack(push, 1)

struct BoneAnimRecord {
  uint8_t bone;
  uint8_t flags;
  int16_t nextOffset;  // distance to the next record; 0 ends the chain
  // the data follows at offset 4
};
inline constexpr int64_t kBoneAnimDataOffset = 4;

inline constexpr uint8_t kBoneAnimRawPosition = 0x01;    // PackedVector48
inline constexpr uint8_t kBoneAnimRawRotation48 = 0x02;  // PackedQuat48 at data + 0
inline constexpr uint8_t kBoneAnimAnimPosition = 0x04;   // AnimValuePointer
inline constexpr uint8_t kBoneAnimAnimRotation = 0x08;   // AnimValuePointer at data + 0
inline constexpr uint8_t kBoneAnimDelta = 0x10;
inline constexpr uint8_t kBoneAnimRawRotation64 = 0x20;  // PackedQuat64 at data + 0

// Three stream offsets (x, y, z) counted from the pointer's first byte; 0 or less: no stream.
struct AnimValuePointer {
  int16_t offset[3];
};

// Header cell of a run in a value stream; storedCount i16 value cells follow it.
struct AnimValueRun {
  uint8_t storedCount;
  uint8_t runLength;
};

struct PackedQuat48 {
  uint16_t a, b, c;  // bit 15 of c: w is negative
};

struct PackedQuat64 {
  uint64_t bits;  // 3 x 21-bit components, bit 63: w is negative
};

struct PackedVector48 {
  uint16_t x, y, z;  // half-precision values
};

#pragma pack(pop)

static_assert(sizeof(BoneAnimRecord) == 4);
static_assert(offsetof(BoneAnimRecord, nextOffset) == 2);
static_assert(sizeof(AnimValuePointer) == 6);
static_assert(sizeof(AnimValueRun) == 2);
static_assert(offsetof(AnimValueRun, runLength) == 1);
static_assert(sizeof(PackedQuat48) == 6);
static_assert(sizeof(PackedQuat64) == 8);
static_assert(sizeof(PackedVector48) == 6);

}  // namespace kw
