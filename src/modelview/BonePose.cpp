#include "modelview/BonePose.h"

#include <algorithm>

#include "decompiler/anim/BoneDecode.h"
#include "decompiler/anim/Pose.h"

namespace kw {

Matrix3x4 ToMatrix(const Matrix3x4f& stored) {
  Matrix3x4 m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = stored.m[r][c];
  return m;
}

BonePose ChainBones(std::span<const BoneRecord> bones, std::span<const Quaternion> rotations,
                    std::span<const Vector3> positions) {
  BonePose pose;
  pose.boneToModel.resize(bones.size());
  pose.skinning.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const Quaternion q = i < rotations.size() ? rotations[i] : Quaternion{};
    const Vector3 p = i < positions.size() ? positions[i] : Vector3{};
    const Matrix3x4 local = QuaternionToMatrix(NormalizeQuaternion(q), p);
    const int32_t parent = bones[i].parent;
    pose.boneToModel[i] =
        parent >= 0 && static_cast<size_t>(parent) < i
            ? MultiplyTransforms(pose.boneToModel[static_cast<size_t>(parent)], local)
            : local;
    pose.skinning[i] = MultiplyTransforms(pose.boneToModel[i], ToMatrix(bones[i].poseToBone));
  }
  return pose;
}

BonePose BindPose(std::span<const BoneRecord> bones) {
  std::vector<Quaternion> rotations;
  std::vector<Vector3> positions;
  for (const BoneRecord& b : bones) {
    rotations.push_back(ToQuaternion(b.quaternion));
    positions.push_back(ToVector(b.position));
  }
  return ChainBones(bones, rotations, positions);
}

std::vector<SequenceInfo> ListSequences(const LoadedModel& model) {
  std::vector<SequenceInfo> list;
  Result<RecordArray<SequenceRecord>> sequences = model.Sequences();
  if (!sequences) return list;
  for (Rec<SequenceRecord> seq : *sequences) {
    SequenceInfo info;
    info.name = std::string(model.SequenceLabel(seq));
    Result<int> animation = model.SequenceAnimation(seq, 0, 0);
    if (animation) info.animation = *animation;
    Result<Rec<AnimationRecord>> record = model.Animation(info.animation);
    if (record) {
      info.frameCount = std::max(1, (*record)->frameCount);
      if ((*record)->fps > 0.0f && (*record)->fps < 1000.0f) info.fps = (*record)->fps;
    }
    list.push_back(std::move(info));
  }
  return list;
}

BonePose SequencePose(const LoadedModel& model, std::span<const BoneRecord> bones,
                      const SequenceInfo& sequence, int frame, std::string* problem) {
  Result<Rec<AnimationRecord>> animation = model.Animation(sequence.animation);
  if (!animation) {
    if (problem) *problem = animation.error();
    return BindPose(bones);
  }
  Pose pose;
  pose.Resize(bones.size());
  const int last = std::max(0, (*animation)->frameCount - 1);
  Status decoded =
      DecodeAnimationPose(model, bones, *animation, std::clamp(frame, 0, last), pose, nullptr);
  if (!decoded && problem) *problem = decoded.error();
  if ((*animation)->flags & kAnimationDelta) ApplyDeltaToBindPose(bones, pose);
  return ChainBones(bones, pose.rotations, pose.positions);
}

}  // namespace kw
