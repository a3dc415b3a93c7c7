// Where every bone is: bone-to-model matrices of the bind pose or of one frame of a sequence
// (the decompiler's animation decoding), and the skinning matrices that carry a bind-pose vertex
// to the posed model.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/Result.h"
#include "decompiler/format/ModelRecords.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"

namespace kw {

struct BonePose {
  std::vector<Matrix3x4> boneToModel;  // one per bone
  std::vector<Matrix3x4> skinning;     // boneToModel . poseToBone
};

Matrix3x4 ToMatrix(const Matrix3x4f& stored);

// Chains local transforms (rotation, position per bone) to model space. A parent that does not
// come before its bone (a damaged file) is taken as the model itself.
BonePose ChainBones(std::span<const BoneRecord> bones, std::span<const Quaternion> rotations,
                    std::span<const Vector3> positions);

BonePose BindPose(std::span<const BoneRecord> bones);

// The frame counts of a sequence's first animation (what playback steps through).
struct SequenceInfo {
  std::string name;
  int animation = 0;
  int frameCount = 1;
  float fps = 30.0f;
};
std::vector<SequenceInfo> ListSequences(const LoadedModel& model);

// Frame `frame` (lowered into the animation's frames) of the sequence's first animation; a
// delta animation is shown on top of the bind pose. Damaged data still gives a whole pose (what
// could not be read keeps its default) and the problem in `problem`.
BonePose SequencePose(const LoadedModel& model, std::span<const BoneRecord> bones,
                      const SequenceInfo& sequence, int frame, std::string* problem = nullptr);

}  // namespace kw
