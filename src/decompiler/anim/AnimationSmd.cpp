// Animation SMD files. The frame loop is the hot path of a decompile: every time block is built
// in one local string with the exact fast appenders and handed to the writer in one piece.
#include "decompiler/anim/AnimationSmd.h"

#include <algorithm>

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"
#include "decompiler/anim/AnimationWorkers.h"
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

// The frame lines are built with their stored line ends ("\r\n") and written raw: the writer
// need not look for line feeds in the biggest part of the file.
constexpr std::string_view kLineEnd = "\r\n";

// The longest bone line: the bone number, six numbers and the line end.
constexpr size_t kMaxBoneLine = kMaxIntChars + 6 * (1 + kMaxFixedFloatChars) + kLineEnd.size();

// "%3d %f %f %f %f %f %f\n": the bone, its position and its rotation as radian Euler angles.
void AppendBoneLine(size_t bone, const Vector3& position, const EulerRadians& angles,
                    TextBlock& out) {
  char* p = FormatIntPadded(out.Room(kMaxBoneLine), static_cast<int64_t>(bone), 3);
  for (float v : {position.x, position.y, position.z, angles.x, angles.y, angles.z}) {
    *p++ = ' ';
    p = FormatFixedFloat(p, Printable(v), 6);
  }
  p = std::copy(kLineEnd.begin(), kLineEnd.end(), p);
  out.Commit(p);
}

void AppendTime(int64_t time, TextBlock& out) {
  constexpr std::string_view kTime = "time ";
  char* p = std::copy(kTime.begin(), kTime.end(), out.Room(kTime.size() + kMaxIntChars + 2));
  p = FormatInt(p, time);
  out.Commit(std::copy(kLineEnd.begin(), kLineEnd.end(), p));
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
  // Every time block is its "time" line and then one line per bone: a model without bones
  // still writes a line per frame.
  const int64_t lines = frames * (std::max<int64_t>(model.Header().boneCount, 0) + 1);
  const int64_t budget = std::max(kMinBoneLines, kBoneLinesPerInputByte * InputBytes(model));
  if (lines > budget - context.animationBoneLinesWritten)
    return Fail("animation \"" + std::string(model.AnimationName(*record)) + "\" claims " +
                std::to_string((*record)->frameCount) + " frames of " +
                std::to_string(model.Header().boneCount) +
                " bones, more than the model file can hold; it is not written");
  context.animationBoneLinesWritten += lines;
  return Ok();
}

namespace {

struct FrameWriter {
  const LoadedModel& model;
  std::span<const BoneRecord> bones;
  const Rec<AnimationRecord>& anim;
  bool applyDelta;
  bool fixRoots;

  // Time blocks [first, end) of the file (t = -1 is time 0) appended to `text`; the first fault
  // of their frames, if any, goes to `fault`.
  void Format(int64_t first, int64_t end, TextBlock& text, Status& fault) const {
    Pose pose;
    PoseCursors cursors;
    for (int64_t t = first; t < end; ++t) {
      AppendTime(t + 1, text);
      // Times 0 and 1 both hold frame 0; time k + 1 holds frame k.
      Status decoded =
          DecodeAnimationPose(model, bones, anim, t < 0 ? 0 : static_cast<int>(t), pose, &cursors);
      if (!decoded && fault) fault = decoded;
      if (applyDelta) ApplyDeltaToBindPose(bones, pose);
      if (fixRoots) FixRootRotation(bones, pose);
      for (size_t i = 0; i < pose.size(); ++i)
        AppendBoneLine(i, pose.positions[i], QuaternionToEulerRadians(pose.rotations[i]), text);
    }
  }
};

// Bone lines per task: enough that handing out a task costs little beside formatting it.
constexpr int64_t kLinesPerTask = 256;

}  // namespace

Status WriteAnimationSmd(DecompileContext& context, TextWriter& file, int animation,
                         std::string_view deltaReferenceName) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return Fail(bones.error());
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) return Fail(record.error());
  const Rec<AnimationRecord>& anim = *record;
  // The block file is loaded here, before any helper reads the model.
  (void)model.AnimBlockFile();

  std::string text;
  AppendNodes(model, *bones, text);
  file.Write(text);

  const FrameWriter writer{model, *bones, anim,
                           (anim->flags & kAnimationDelta) != 0 && !deltaReferenceName.empty(),
                           (context.options & kDecompileKeepRotations) == 0};
  const int64_t bonesPerBlock = std::max<int64_t>(static_cast<int64_t>(bones->size()), 1);
  const int64_t blocksPerTask = std::max<int64_t>(kLinesPerTask / bonesPerBlock, 1);
  const int64_t first = -1, last = anim->frameCount;  // t runs from -1 to frameCount - 1
  const int64_t blocks = std::max<int64_t>(last - first, 0);
  const size_t tasks = static_cast<size_t>((blocks + blocksPerTask - 1) / blocksPerTask);
  AnimationWorkers* workers = tasks > 1 ? JobWorkers(context) : nullptr;

  // The helpers format the next tasks while this thread writes the text of the one before.
  std::vector<Status> faults(tasks, Ok());
  RunInOrder(
      workers, tasks,
      [&](size_t i, TextBlock& out) {
        const int64_t from = first + static_cast<int64_t>(i) * blocksPerTask;
        writer.Format(from, std::min(from + blocksPerTask, last), out, faults[i]);
      },
      [&](size_t, TextBlock& out) {
        file.WriteRaw(out.view());
        return true;
      });
  file.Write("end\n");
  for (Status& fault : faults)
    if (!fault) return fault;
  return Ok();
}

Status WriteDeltaReferenceSmd(DecompileContext& context, TextWriter& file) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return Fail(bones.error());
  std::string text;
  AppendNodes(model, *bones, text);
  file.Write(text);
  TextBlock lines;
  for (int time = 0; time < 2; ++time) {
    AppendTime(time, lines);
    for (size_t i = 0; i < bones->size(); ++i) {
      const BoneRecord& bone = (*bones)[i];
      AppendBoneLine(i, ToVector(bone.position),
                     QuaternionToEulerRadians(ToQuaternion(bone.quaternion)), lines);
    }
  }
  file.WriteRaw(lines.view());
  file.Write("end\n");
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
