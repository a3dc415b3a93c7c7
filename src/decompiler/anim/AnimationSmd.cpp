// Animation SMD files. The frame loop is the hot path of a decompile: every time block is built
// in one local string with the exact fast appenders and handed to the writer in one piece.
#include "decompiler/anim/AnimationSmd.h"

#include <algorithm>

#include "common/Format.h"
#include "decompiler/anim/BoneDecode.h"
#include "decompiler/anim/Pose.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {
namespace {

// Bone lines (one bone at one time block) a job may write in all its animation files: a fixed
// allowance for small models, else in proportion to the bytes of the files the animations come
// from. Real models stay far below it (a bone line is about 70 bytes of text).
constexpr int64_t kMinBoneLines = int64_t{1} << 20;
constexpr int64_t kBoneLinesPerInputByte = 64;

void AppendNodes(const LoadedModel& model, std::span<const BoneRecord> bones, std::string& out) {
  out += "version 1\nnodes\n";
  for (size_t i = 0; i < bones.size(); ++i) {
    AppendIntPadded(out, static_cast<int64_t>(i), 3);
    out += " \"";
    out += model.BoneName(static_cast<int64_t>(i));
    out += "\" ";
    AppendInt(out, bones[i].parent);
    out += '\n';
  }
  out += "end\nskeleton\n";
}

// "%3d %f %f %f %f %f %f\n": the bone, its position and its rotation as radian Euler angles.
void AppendBoneLine(size_t bone, const Vector3& position, const EulerRadians& angles,
                    std::string& out) {
  AppendIntPadded(out, static_cast<int64_t>(bone), 3);
  for (float v : {position.x, position.y, position.z, angles.x, angles.y, angles.z}) {
    out += ' ';
    AppendFixed(out, Printable(v), 6);
  }
  out += '\n';
}

void AppendTime(int64_t time, std::string& out) {
  out += "time ";
  AppendInt(out, time);
  out += '\n';
}

int64_t InputBytes(const LoadedModel& model) {
  int64_t bytes = model.ModelFile().size();
  Result<const AnimBlockFileImage*> blocks = model.AnimBlockFile();
  if (blocks && *blocks) bytes += static_cast<int64_t>((*blocks)->image.size());
  return bytes;
}

}  // namespace

Status ReserveAnimationOutput(DecompileContext& context, int animation) {
  const LoadedModel& model = context.model;
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) return Fail(record.error());
  const int64_t frames = std::max<int64_t>(int64_t{(*record)->frameCount} + 1, 0);
  const int64_t lines = frames * std::max<int64_t>(model.Header().boneCount, 0);
  const int64_t budget = std::max(kMinBoneLines, kBoneLinesPerInputByte * InputBytes(model));
  if (lines > budget - context.animationBoneLinesWritten)
    return Fail("animation \"" + std::string(model.AnimationName(*record)) + "\" claims " +
                std::to_string((*record)->frameCount) + " frames of " +
                std::to_string(model.Header().boneCount) +
                " bones, more than the model file can hold; it is not written");
  context.animationBoneLinesWritten += lines;
  return Ok();
}

Status WriteAnimationSmd(DecompileContext& context, TextWriter& file, int animation,
                         std::string_view deltaReferenceName) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return Fail(bones.error());
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) return Fail(record.error());
  const Rec<AnimationRecord>& anim = *record;

  std::string text;
  AppendNodes(model, *bones, text);
  file.Write(text);

  const bool applyDelta = (anim->flags & kAnimationDelta) != 0 && !deltaReferenceName.empty();
  const bool fixRoots = (context.options & kDecompileKeepRotations) == 0;
  Status firstFault = Ok();
  Pose pose;
  for (int64_t t = -1; t < anim->frameCount; ++t) {
    text.clear();
    AppendTime(t + 1, text);
    Status decoded =
        DecodeAnimationPose(model, *bones, anim, t < 0 ? 0 : static_cast<int>(t), pose);
    if (!decoded && firstFault) firstFault = decoded;
    if (applyDelta) ApplyDeltaToBindPose(*bones, pose);
    if (fixRoots) FixRootRotation(*bones, pose);
    for (size_t i = 0; i < pose.size(); ++i)
      AppendBoneLine(i, pose.positions[i], QuaternionToEulerRadians(pose.rotations[i]), text);
    file.Write(text);
  }
  file.Write("end\n");
  return firstFault;
}

Status WriteDeltaReferenceSmd(DecompileContext& context, TextWriter& file) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return Fail(bones.error());
  std::string text;
  AppendNodes(model, *bones, text);
  for (int time = 0; time < 2; ++time) {
    AppendTime(time, text);
    for (size_t i = 0; i < bones->size(); ++i) {
      const BoneRecord& bone = (*bones)[i];
      AppendBoneLine(i, ToVector(bone.position),
                     QuaternionToEulerRadians(ToQuaternion(bone.quaternion)), text);
    }
  }
  text += "end\n";
  file.Write(text);
  return Ok();
}

void LogUnableToOpen(DecompileContext& context, std::string_view fileName) {
  context.AppendLog("Unable to open file " + std::string(fileName) + "\r\n");
}

void LogCreating(DecompileContext& context, std::string_view nameAsWritten) {
  context.AppendLog("Creating " + std::string(nameAsWritten) + "\r\n");
}

void LogWriteProblem(DecompileContext& context, std::string_view nameAsWritten,
                     const Status& written, const Status& closed) {
  if (!written) context.AppendLog(std::string(nameAsWritten) + ": " + written.error() + "\r\n");
  if (!closed) context.AppendLog(std::string(nameAsWritten) + ": " + closed.error() + "\r\n");
}

}  // namespace kw
