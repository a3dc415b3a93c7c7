#include "decompiler/anim/RootMotion.h"

#include "decompiler/math/Math3d.h"

namespace kw {

RootMotion LoadRootMotion(const LoadedModel& model, const Rec<AnimationRecord>& anim) {
  RootMotion motion;
  Result<RecordArray<MovementRecord>> records = model.Movements(anim);
  if (!records) return motion;
  for (const Rec<MovementRecord>& m : *records) motion.pieces.push_back(*m);
  return motion;
}

void AddRootMotion(const RootMotion& motion, int frame, std::span<const BoneRecord> bones,
                   Pose& pose) {
  if (motion.empty()) return;
  Vector3 from{}, to{};
  float fromAngle = 0.0f, toAngle = 0.0f, t = 1.0f;
  int32_t start = 0;
  for (const MovementRecord& piece : motion.pieces) {
    to = {piece.position.x, piece.position.y, piece.position.z};
    toAngle = piece.angle;
    if (frame <= piece.endFrame) {
      const int32_t length = piece.endFrame - start;
      t = length > 0 ? static_cast<float>(frame - start) / static_cast<float>(length) : 1.0f;
      break;
    }
    // Past the last piece the motion stays at its end.
    start = piece.endFrame;
    from = to;
    fromAngle = toAngle;
  }
  const Vector3 position{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                         from.z + (to.z - from.z) * t};
  const float yaw = fromAngle + (toAngle - fromAngle) * t;
  const Matrix3x4 move = EulerDegreesToMatrix({0.0f, yaw, 0.0f}, position);
  for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
    if (bones[i].parent != -1) continue;
    const Matrix3x4 local = QuaternionToMatrix(pose.rotations[i], pose.positions[i]);
    pose.rotations[i] = MatrixToQuaternion(MultiplyTransforms(move, local), &pose.positions[i]);
  }
}

std::string MotionOptions(const RootMotion& motion) {
  static constexpr struct {
    int32_t flag;
    const char* option;
  } kOptions[] = {{kMotionX, " X"},     {kMotionY, " Y"},     {kMotionZ, " Z"},
                  {kMotionXR, " XR"},   {kMotionYR, " YR"},   {kMotionZR, " ZR"},
                  {kMotionLX, " LX"},   {kMotionLY, " LY"},   {kMotionLZ, " LZ"},
                  {kMotionLXR, " LXR"}, {kMotionLYR, " LYR"}, {kMotionLZR, " LZR"}};
  // One "walkframe" per piece, with the frame it ends on: the options alone make the compiler
  // end its one piece at frame 1 and take the whole motion out of every later frame.
  std::string text;
  for (const MovementRecord& piece : motion.pieces) {
    text += " walkframe " + std::to_string(piece.endFrame);
    for (const auto& o : kOptions)
      if (piece.motionFlags & o.flag) text += o.option;
  }
  return text;
}

}  // namespace kw
