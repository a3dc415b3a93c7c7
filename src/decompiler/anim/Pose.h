// A pose (the position and rotation of every bone at one frame) and the operations that fill and
// rewrite it: decoding an animation frame, applying a delta to the bind pose, turning the roots.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/Result.h"
#include "decompiler/anim/BoneDecode.h"
#include "decompiler/format/ModelRecords.h"
#include "decompiler/format/SequenceRecords.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"

namespace kw {

// Sized by the model's bone count, so any number of bones fits.
struct Pose {
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;

  void Resize(size_t boneCount) {
    positions.resize(boneCount);
    rotations.resize(boneCount);
  }
  size_t size() const { return positions.size(); }
};

// The bone records of the model, copied out once for the decoders below.
Result<std::vector<BoneRecord>> LoadBones(const LoadedModel& model);

// Stream cursors per bone, for decoding the frames of one animation in rising order (see
// AnimValueCursor); one set per thread.
using PoseCursors = std::vector<BoneCursors>;

// Fills `pose` for `frame` (from 0) of the animation. Bones without data take their defaults
// (the identity for a delta animation). Damaged data: the pose is still complete (what could not
// be read is 0 or the default) and the result names what was broken.
Status DecodeAnimationPose(const LoadedModel& model, std::span<const BoneRecord> bones,
                           const Rec<AnimationRecord>& animation, int frame, Pose& pose,
                           PoseCursors* cursors = nullptr);
Status DecodeAnimationPose(const LoadedModel& model, int animation, int frame, Pose& pose);

// Each bone's delta applied on top of its default pose: the rotation in the bone's own frame,
// the position added in the parent's frame.
void ApplyDeltaToBindPose(std::span<const BoneRecord> bones, Pose& pose);
// The same on top of another pose (frame 0 of the animation the compiler subtracts from).
void ApplyDeltaToPose(const Pose& base, Pose& pose);
// Root bones turned by a yaw of 270 degrees (x, y, z -> y, -x, z); other bones unchanged.
void FixRootRotation(std::span<const BoneRecord> bones, Pose& pose);

}  // namespace kw
