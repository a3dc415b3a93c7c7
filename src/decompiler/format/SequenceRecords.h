// On-disk layouts of the animation, section, block, sequence and event records of a compiled
// model file (the animation block file uses the same animation record). Pinned by size/offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decompiler/format/StudioHeader.h"

namespace kw {

#pragma pack(push, 1)

// headerDistance differs from record to record: with the header at byte 0, an animation at 1208
// stores -1208 and the next one, 100 bytes on, stores -1308.
struct AnimationRecord {
  int32_t headerDistance;  // negative distance back to the StudioHeader
  int32_t nameOffset;
  float fps;
  int32_t flags;
  int32_t frameCount;
  int32_t movementCount;
  int32_t movementOffset;
  int32_t reserved28[6];
  int32_t animBlock;  // 0: in the model file, -1: no data, n > 0: block n of the block file
  // To be read together with animBlock, which decides the file that holds the data; the offset
  // alone does not locate it.
  int32_t animDataOffset;
  int32_t ikRuleCount;
  int32_t ikRuleOffset;
  int32_t blockIkRuleOffset;
  int32_t localHierarchyCount;
  int32_t localHierarchyOffset;
  int32_t sectionOffset;
  // Test for 0 before dividing by it. With 30 frames to a section, frame 70 falls in section 70 /
  // 30 = 2, at frame 10 of that section.
  int32_t sectionFrames;  // 0: not split into sections
  // The two 16-bit counts share one 4-byte word, at bytes 88 and 90; widening either would move
  // zeroFrameOffset away from byte 92.
  int16_t zeroFrameSpan;
  int16_t zeroFrameCount;
  int32_t zeroFrameOffset;
  float zeroFrameStallTime;  // run-time
};
// Flag bits of AnimationRecord::flags, which can be combined: 0x5 is a looping delta animation.
inline constexpr int32_t kAnimationLooping = 0x1;
inline constexpr int32_t kAnimationDelta = 0x4;

// Carries the same pair as AnimationRecord, so the sections of one animation can lie in different
// blocks. The table starts at the animation's sectionOffset and is meaningful only when
// sectionFrames is not 0.
struct AnimSectionRecord {
  int32_t animBlock;
  int32_t animDataOffset;
};

// Unlike the offsets of the other records, these do not count from the record itself. A block from
// 1024 to 4096 holds 3072 bytes.
struct AnimBlockRecord {
  int32_t dataStart;  // byte positions inside the animation block file
  int32_t dataEnd;
};

// Holds no frames itself: it names its animations by number through the table at animIndexOffset,
// which is how several sequences can share one animation.
struct SequenceRecord {
  int32_t headerDistance;  // negative distance back to the StudioHeader
  int32_t labelOffset;
  int32_t activityNameOffset;
  int32_t flags;
  int32_t activity;
  int32_t activityWeight;
  int32_t eventCount;
  int32_t eventOffset;
  Vec3f boundsMin;
  Vec3f boundsMax;
  int32_t blendCount;
  // The entry for a column and row is number row * groupSize0 + column. In a table of 3 columns by
  // 2 rows, column 1 of row 1 is entry 4, which lies 8 bytes into the table.
  int32_t animIndexOffset;  // i16 table, groupSize0 columns by groupSize1 rows
  int32_t movementIndex;
  int32_t groupSize0;
  int32_t groupSize1;
  int32_t paramIndex0;
  int32_t paramIndex1;
  // Both starts come before both ends, so the values of one blend axis are not neighbours: axis 0
  // has bytes 84 and 92, axis 1 has 88 and 96.
  float paramStart0;
  float paramStart1;
  float paramEnd0;
  float paramEnd1;
  int32_t paramParent;
  float fadeInTime;
  float fadeOutTime;
  int32_t entryNode;
  int32_t exitNode;
  int32_t nodeFlags;
  float entryPhase;
  float exitPhase;
  float lastFrame;
  int32_t nextSequence;
  int32_t pose;
  int32_t ikRuleCount;
  int32_t autoLayerCount;
  int32_t autoLayerOffset;
  int32_t weightListOffset;
  int32_t poseKeyOffset;
  int32_t ikLockCount;
  int32_t ikLockOffset;
  int32_t keyValueOffset;
  int32_t keyValueSize;
  int32_t cyclePoseIndex;
  int32_t reserved184[7];
};
// Bits of SequenceRecord::flags. The values leave gaps, so a file may set bits without a name
// here; test with a mask rather than comparing the whole word.
inline constexpr int32_t kSequenceLooping = 0x1;
inline constexpr int32_t kSequenceSnap = 0x2;
inline constexpr int32_t kSequenceDelta = 0x4;
inline constexpr int32_t kSequenceAutoplay = 0x8;
inline constexpr int32_t kSequencePost = 0x10;
inline constexpr int32_t kSequenceDeltaPost = 0x20;
inline constexpr int32_t kSequenceRealtime = 0x100;
inline constexpr int32_t kSequenceHidden = 0x400;
inline constexpr int32_t kSequenceOverride = 0x800;  // a placeholder: "$declaresequence"
inline constexpr int32_t kSequenceWorldSpace = 0x4000;
// A sequence's fade times when the QC states none.
inline constexpr float kDefaultSequenceFade = 0.2f;

// The options text sits in the record and may fill all 64 bytes without a terminator, so a reader
// has to stop at the array's end.
struct EventRecord {
  float cycle;
  int32_t event;
  int32_t type;
  char options[64];
  int32_t eventNameOffset;
};

#pragma pack(pop)

// These sizes are the steps from one table element to the next, and a wrong one would garble every
// element after the first.
static_assert(sizeof(AnimationRecord) == 100);
static_assert(offsetof(AnimationRecord, nameOffset) == 4);
static_assert(offsetof(AnimationRecord, fps) == 8);
static_assert(offsetof(AnimationRecord, flags) == 12);
static_assert(offsetof(AnimationRecord, frameCount) == 16);
static_assert(offsetof(AnimationRecord, animBlock) == 52);
static_assert(offsetof(AnimationRecord, animDataOffset) == 56);
static_assert(offsetof(AnimationRecord, ikRuleCount) == 60);
static_assert(offsetof(AnimationRecord, sectionOffset) == 80);
static_assert(offsetof(AnimationRecord, sectionFrames) == 84);
static_assert(offsetof(AnimationRecord, zeroFrameSpan) == 88);
static_assert(offsetof(AnimationRecord, zeroFrameCount) == 90);
static_assert(offsetof(AnimationRecord, zeroFrameOffset) == 92);
static_assert(offsetof(AnimationRecord, zeroFrameStallTime) == 96);
static_assert(sizeof(AnimSectionRecord) == 8);
static_assert(sizeof(AnimBlockRecord) == 8);
// The reserved words start at byte 184 and their 28 bytes complete the 212.
static_assert(sizeof(SequenceRecord) == 212);
static_assert(offsetof(SequenceRecord, eventCount) == 24);
static_assert(offsetof(SequenceRecord, boundsMin) == 32);
static_assert(offsetof(SequenceRecord, boundsMax) == 44);
static_assert(offsetof(SequenceRecord, blendCount) == 56);
static_assert(offsetof(SequenceRecord, animIndexOffset) == 60);
static_assert(offsetof(SequenceRecord, groupSize0) == 68);
static_assert(offsetof(SequenceRecord, paramIndex0) == 76);
static_assert(offsetof(SequenceRecord, paramStart0) == 84);
static_assert(offsetof(SequenceRecord, paramEnd1) == 96);
static_assert(offsetof(SequenceRecord, paramParent) == 100);
static_assert(offsetof(SequenceRecord, entryNode) == 112);
static_assert(offsetof(SequenceRecord, nodeFlags) == 120);
static_assert(offsetof(SequenceRecord, lastFrame) == 132);
static_assert(offsetof(SequenceRecord, weightListOffset) == 156);
static_assert(offsetof(SequenceRecord, poseKeyOffset) == 160);
static_assert(offsetof(SequenceRecord, keyValueOffset) == 172);
static_assert(offsetof(SequenceRecord, cyclePoseIndex) == 180);
static_assert(sizeof(EventRecord) == 80);
static_assert(offsetof(EventRecord, options) == 12);
static_assert(offsetof(EventRecord, eventNameOffset) == 76);

}  // namespace kw
