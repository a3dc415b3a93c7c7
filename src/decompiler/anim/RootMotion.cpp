#include "decompiler/anim/RootMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "decompiler/math/Math3d.h"

namespace kw {

RootMotion LoadRootMotion(const LoadedModel& model, const Rec<AnimationRecord>& anim) {
  RootMotion motion;
  Result<RecordArray<MovementRecord>> records = model.Movements(anim);
  if (!records) return motion;
  for (const Rec<MovementRecord>& m : *records) motion.pieces.push_back(*m);
  return motion;
}

namespace {

// The share of a piece's movement made by fraction t of its frames. The compiler takes the
// movement out with the speed changing evenly from v0 at the piece's start to v1 at its end: the
// distance grows as v0 t + (v1 - v0) t^2 / 2, (v0 + v1) / 2 in all. Equal speeds, or speeds
// that make no distance (none stored), move evenly.
float Travelled(const MovementRecord& piece, float t) {
  const double v0 = piece.v0, v1 = piece.v1;
  const double whole = 0.5 * (v0 + v1);
  if (v0 == v1 || !std::isfinite(whole) || !(std::fabs(whole) > 1e-6)) return t;
  const double share = (v0 * t + 0.5 * (v1 - v0) * t * t) / whole;
  return std::isfinite(share) ? static_cast<float>(share) : t;
}

// Where the motion has taken the root by `frame`: its position and turn (degrees about z).
struct MotionAt {
  Vector3 position{};
  float yaw = 0.0f;
};

MotionAt RootMotionAt(const RootMotion& motion, int frame) {
  Vector3 from{}, to{};
  float fromAngle = 0.0f, toAngle = 0.0f, t = 1.0f, travelled = 1.0f;
  // Frame numbers are whatever the file holds: their differences are taken in 64 bits.
  int64_t start = 0;
  for (const MovementRecord& piece : motion.pieces) {
    to = {piece.position.x, piece.position.y, piece.position.z};
    toAngle = piece.angle;
    if (frame <= piece.endFrame) {
      const int64_t length = int64_t{piece.endFrame} - start;
      t = length > 0 ? static_cast<float>(frame - start) / static_cast<float>(length) : 1.0f;
      // A frame before the first piece (-1, the time before frame 0 of a file without exact
      // frames) carries the piece's motion on backwards.
      t = std::min(t, 1.0f);
      travelled = Travelled(piece, t);
      break;
    }
    // Past the last piece the motion stays at its end.
    start = piece.endFrame;
    from = to;
    fromAngle = toAngle;
  }
  return {{from.x + (to.x - from.x) * travelled, from.y + (to.y - from.y) * travelled,
           from.z + (to.z - from.z) * travelled},
          fromAngle + (toAngle - fromAngle) * t};
}

}  // namespace

void AddRootMotion(const RootMotion& motion, int frame, std::span<const BoneRecord> bones,
                   Pose& pose, int origin) {
  if (motion.empty()) return;
  MotionAt at = RootMotionAt(motion, frame);
  if (origin != 0) {
    // The motion from the origin's place on: turned back by the origin's turn.
    const MotionAt o = RootMotionAt(motion, origin);
    const Matrix3x4 back = EulerDegreesToMatrix({0.0f, -o.yaw, 0.0f});
    at.position = TransformPoint(
        {at.position.x - o.position.x, at.position.y - o.position.y, at.position.z - o.position.z},
        back);
    at.yaw -= o.yaw;
  }
  const Matrix3x4 move = EulerDegreesToMatrix({0.0f, at.yaw, 0.0f}, at.position);
  for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
    if (bones[i].parent != -1) continue;
    const Matrix3x4 local = QuaternionToMatrix(pose.rotations[i], pose.positions[i]);
    pose.rotations[i] = MatrixToQuaternion(MultiplyTransforms(move, local), &pose.positions[i]);
  }
}

std::string MotionOptions(const RootMotion& motion, int lead) {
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
    text += " walkframe " + std::to_string(int64_t{piece.endFrame} + lead);
    for (const auto& o : kOptions)
      if (piece.motionFlags & o.flag) text += o.option;
  }
  return text;
}

}  // namespace kw
