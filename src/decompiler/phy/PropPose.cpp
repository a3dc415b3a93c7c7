#include "decompiler/phy/PropPose.h"

#include <cmath>

#include "decompiler/anim/Pose.h"
#include "decompiler/anim/RootMotion.h"

namespace kw {
namespace {

// The frame that the compiler reads as the first of its first animation: frame 0 of the first
// sequence's first animation, as the animation SMD gives it.
std::optional<Matrix3x4> FirstFrameOfRoot(const DecompileContext& context) {
  const LoadedModel& model = context.model;
  Result<RecordArray<SequenceRecord>> sequences = model.Sequences();
  if (!sequences || sequences->empty()) return std::nullopt;
  Result<int> first = model.SequenceAnimation((*sequences)[0], 0, 0);
  if (!first) return std::nullopt;
  Result<Rec<AnimationRecord>> anim = model.Animation(*first);
  if (!anim || ((*anim)->flags & kAnimationDelta) || (*anim)->frameCount < 1) return std::nullopt;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones || bones->empty() || (*bones)[0].parent != -1) return std::nullopt;
  Pose pose;
  if (!DecodeAnimationPose(model, *bones, *anim, 0, pose)) return std::nullopt;
  AddRootMotion(LoadRootMotion(model, *anim), 0, *bones, pose);
  if ((context.options & kDecompileKeepRotations) == 0) FixRootRotation(*bones, pose);
  // The SMD carries the rotation as angles: the compiler's matrix is made from those.
  const Quaternion q = EulerRadiansToQuaternion(QuaternionToEulerRadians(pose.rotations[0]));
  return QuaternionToMatrix(q, pose.positions[0]);
}

// A frame within the precision of stored animation values of the rest pose (0.05 units, some
// 0.3 degrees) is the rest pose the model was built with: taking the solid through the stored
// frame's small errors would only move it by them.
bool Near(const Matrix3x4& a, const Matrix3x4& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= (c == 3 ? 0.05f : 0.005f))) return false;
  return true;
}

}  // namespace

Matrix3x4 InverseRigidTransform(const Matrix3x4& m) {
  Matrix3x4 inverse;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) inverse.m[r][c] = m.m[c][r];
  for (int r = 0; r < 3; ++r)
    inverse.m[r][3] =
        -(inverse.m[r][0] * m.m[0][3] + inverse.m[r][1] * m.m[1][3] + inverse.m[r][2] * m.m[2][3]);
  return inverse;
}

std::optional<Matrix3x4> PropPoseCorrection(const DecompileContext& context,
                                            const std::vector<CollisionBone>& bones) {
  if (bones.empty()) return std::nullopt;
  const std::optional<Matrix3x4> frame = FirstFrameOfRoot(context);
  if (!frame) return std::nullopt;
  const Matrix3x4 rest = BoneToModelTransforms(bones)[0];
  if (Near(*frame, rest)) return std::nullopt;
  return MultiplyTransforms(rest, InverseRigidTransform(*frame));
}

}  // namespace kw
