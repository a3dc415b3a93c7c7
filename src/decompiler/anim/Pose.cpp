// Decoding a whole frame: walks the animation's chain of bone records alongside the bones.
#include "decompiler/anim/Pose.h"

#include "common/DebugOutput.h"
#include "common/Format.h"
#include "decompiler/anim/BoneDecode.h"

namespace kw {
namespace {

// Called for every bone that has a record, so the switch is tested before any formatting is paid
// for. The index is cast because %d takes an int, not a size_t.
void DebugSetting(size_t bone, const Vector3& p, const Quaternion& q) {
  if (!DebugOutputEnabled()) return;
  DebugOutput(StrPrintf("Setting value on bone %d to (%f,%f,%f) and (%f,%f,%f,%f)",
                        static_cast<int>(bone), p.x, p.y, p.z, q.x, q.y, q.z, q.w));
}

void DebugDefault(size_t bone) {
  if (!DebugOutputEnabled()) return;
  DebugOutput(StrPrintf("Using default value on bone %d", static_cast<int>(bone)));
}

// The record after `record` in the chain, or none (pos -1). Read through a cursor, not a Result:
// this runs for every bone of every frame.
Rec<BoneAnimRecord> NextRecord(const ByteReader& file, const Rec<BoneAnimRecord>& record,
                               DecodeFault& fault) {
  if (record->nextOffset == 0) return {};
  ByteCursor read(file);
  Rec<BoneAnimRecord> next;
  next.pos = record.pos + record->nextOffset;
  if (!read.ReadInto(next.pos, next.data)) {
    fault.Note(read.Error("bone animation record"));
    return {};
  }
  return next;
}

// Splits a transform back into the pose's two parts. Both outputs are overwritten, so a caller
// that still needs the old position must copy it first.
void Rebase(const Matrix3x4& m, Vector3& position, Quaternion& rotation) {
  rotation = MatrixToQuaternion(m, &position);
}

}  // namespace

Result<std::vector<BoneRecord>> LoadBones(const LoadedModel& model) {
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) return bones.failure();
  std::vector<BoneRecord> out;
  out.reserve(static_cast<size_t>(bones->size()));
  for (const Rec<BoneRecord>& bone : *bones) out.push_back(*bone);
  return out;
}

Status DecodeAnimationPose(const LoadedModel& model, std::span<const BoneRecord> bones,
                           const Rec<AnimationRecord>& animation, int frame, Pose& pose,
                           PoseCursors* cursors) {
  pose.Resize(bones.size());
  if (cursors) cursors->resize(bones.size());
  DecodeFault fault;
  Result<AnimationData> data = model.GetAnimationData(animation, frame);
  if (!data) fault.Note(data.error());
  const ByteReader file = data ? data->file : ByteReader();
  const int localFrame = data ? data->frame : 0;

  Rec<BoneAnimRecord> record;
  if (data && data->found()) {
    Result<Rec<BoneAnimRecord>> first =
        file.ReadRec<BoneAnimRecord>(data->pos, "bone animation record");
    if (first)
      record = *first;
    else
      fault.Note(first.error());
  }

  const bool deltaAnimation = (animation->flags & kAnimationDelta) != 0;
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneRecord& bone = bones[i];
    if (record.pos >= 0 && record->bone == i) {
      BoneCursors* boneCursors = cursors ? &(*cursors)[i] : nullptr;
      pose.rotations[i] = DecodeBoneRotation(bone, file, record, localFrame, &fault, boneCursors);
      pose.positions[i] = DecodeBonePosition(bone, file, record, localFrame, &fault, boneCursors);
      DebugSetting(i, pose.positions[i], pose.rotations[i]);
      record = NextRecord(file, record, fault);
    } else {
      pose.rotations[i] = deltaAnimation ? Quaternion{0, 0, 0, 1} : ToQuaternion(bone.quaternion);
      pose.positions[i] = deltaAnimation ? Vector3{} : ToVector(bone.position);
      DebugDefault(i);
    }
  }
  if (fault.Any()) return Fail(ErrorKind::Damaged, fault.message);
  return Ok();
}

Status DecodeAnimationPose(const LoadedModel& model, int animation, int frame, Pose& pose) {
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return bones.failure();
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) {
    pose.Resize(0);
    return record.failure();
  }
  return DecodeAnimationPose(model, *bones, *record, frame, pose);
}

void ApplyDeltaToBindPose(std::span<const BoneRecord> bones, Pose& pose) {
  for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
    const Matrix3x4 bind =
        QuaternionToMatrix(ToQuaternion(bones[i].quaternion), ToVector(bones[i].position));
    // The rotation is composed in the bone's own frame; the position delta is an offset in the
    // parent's frame, as the compiler took it (animation minus reference), so it is added.
    const Matrix3x4 delta = QuaternionToMatrix(pose.rotations[i]);
    // Saved because Rebase overwrites the position with the translation of the product. That
    // translation lacks the delta, since the delta matrix is built from the rotation alone. The
    // sum below puts it back: a bone at x = 10 with a delta of 2 ends at 12.
    Vector3 position = pose.positions[i];
    Rebase(MultiplyTransforms(bind, delta), pose.positions[i], pose.rotations[i]);
    pose.positions[i] = {bones[i].position.x + position.x, bones[i].position.y + position.y,
                         bones[i].position.z + position.z};
  }
}

void ApplyDeltaToPose(const Pose& base, Pose& pose) {
  for (size_t i = 0; i < base.size() && i < pose.size(); ++i) {
    const Matrix3x4 on = QuaternionToMatrix(base.rotations[i], base.positions[i]);
    const Matrix3x4 delta = QuaternionToMatrix(pose.rotations[i]);
    const Vector3 position = pose.positions[i];
    Rebase(MultiplyTransforms(on, delta), pose.positions[i], pose.rotations[i]);
    pose.positions[i] = {base.positions[i].x + position.x, base.positions[i].y + position.y,
                         base.positions[i].z + position.z};
  }
}

void FixRootRotation(std::span<const BoneRecord> bones, Pose& pose) {
  static const Matrix3x4 kTurn = EulerDegreesToMatrix({0.0f, 270.0f, 0.0f});
  for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
    // Only roots are turned. The other bones are stored relative to their parents and follow them,
    // so turning those as well would apply the yaw again at each level.
    if (bones[i].parent != -1) continue;
    const Matrix3x4 local = QuaternionToMatrix(pose.rotations[i], pose.positions[i]);
    // The turn is the left operand, so it acts in model space on both position and rotation: a
    // root at (1, 2, 3) moves to (2, -1, 3).
    Rebase(MultiplyTransforms(kTurn, local), pose.positions[i], pose.rotations[i]);
  }
}

}  // namespace kw
