// Animation SMD files. The frame loop is the hot path of a decompile: every time block is built
// in one local string with the exact fast appenders and handed to the writer in one piece.
#include "decompiler/anim/AnimationSmd.h"

#include <algorithm>

#include "common/DebugOutput.h"
#include "common/Format.h"
#include "decompiler/anim/AnimationWorkers.h"
#include "decompiler/anim/BoneDecode.h"
#include "decompiler/anim/Pose.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/SmdNumbers.h"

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

// "%3d %f %f %f %f %f %f\n": the bone, its position and its rotation as radian Euler angles.
void AppendBoneLine(size_t bone, const Vector3& position, const EulerRadians& angles,
                    std::string& out) {
  AppendIntPadded(out, static_cast<int64_t>(bone), 3);
  for (float v : {position.x, position.y, position.z, angles.x, angles.y, angles.z}) {
    out += ' ';
    AppendFixedFloat(out, Printable(v), 6);
  }
  out += kLineEnd;
}

void AppendTime(int64_t time, std::string& out) {
  out += "time ";
  AppendInt(out, time);
  out += kLineEnd;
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

namespace {

// One run of consecutive time blocks, decoded and formatted into its own text.
struct TimeBlocks {
  int64_t first = 0;  // t of the first block (-1 is time 0)
  int64_t end = 0;
  std::string text;
  Status fault = Ok();
};

struct FrameWriter {
  const LoadedModel& model;
  std::span<const BoneRecord> bones;
  const Rec<AnimationRecord>& anim;
  bool applyDelta;
  bool fixRoots;

  void Format(TimeBlocks& blocks) const {
    Pose pose;
    PoseCursors cursors;
    for (int64_t t = blocks.first; t < blocks.end; ++t) {
      AppendTime(t + 1, blocks.text);
      // Times 0 and 1 both hold frame 0; time k + 1 holds frame k.
      Status decoded =
          DecodeAnimationPose(model, bones, anim, t < 0 ? 0 : static_cast<int>(t), pose, &cursors);
      if (!decoded && blocks.fault) blocks.fault = decoded;
      if (applyDelta) ApplyDeltaToBindPose(bones, pose);
      if (fixRoots) FixRootRotation(bones, pose);
      for (size_t i = 0; i < pose.size(); ++i)
        AppendBoneLine(i, pose.positions[i], QuaternionToEulerRadians(pose.rotations[i]),
                       blocks.text);
    }
  }
};

// Bone lines per task: enough that handing out a task costs little beside formatting it.
constexpr int64_t kLinesPerTask = 512;
// Tasks per helper in one window of time blocks: what is held in memory before it is written.
constexpr int64_t kTasksPerThread = 4;

AnimationWorkers* WorkersFor(DecompileContext& context) {
  // Debug lines stay in frame order only when one thread decodes.
  if (DebugOutputEnabled()) return nullptr;
  if (!context.animationWorkers) {
    const unsigned helpers = AnimationWorkers::DefaultHelpers();
    if (helpers == 0) return nullptr;
    context.animationWorkers = std::make_shared<AnimationWorkers>(helpers);
  }
  return context.animationWorkers.get();
}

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
  const int64_t last = anim->frameCount;  // t runs from -1 to frameCount - 1
  AnimationWorkers* workers = last + 1 > blocksPerTask ? WorkersFor(context) : nullptr;
  const int64_t tasksPerWindow = workers ? workers->Size() * kTasksPerThread : 1;

  Status firstFault = Ok();
  std::vector<TimeBlocks> window;
  for (int64_t t = -1; t < last;) {
    window.clear();
    for (int64_t k = 0; k < tasksPerWindow && t < last; ++k, t += blocksPerTask)
      window.push_back(TimeBlocks{t, std::min(t + blocksPerTask, last), {}, Ok()});
    if (workers && window.size() > 1)
      workers->Run(window.size(), [&](size_t i) { writer.Format(window[i]); });
    else
      for (TimeBlocks& blocks : window) writer.Format(blocks);
    for (const TimeBlocks& blocks : window) {
      file.WriteRaw(blocks.text);
      if (!blocks.fault && firstFault) firstFault = blocks.fault;
    }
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
  file.Write(text);
  text.clear();
  for (int time = 0; time < 2; ++time) {
    AppendTime(time, text);
    for (size_t i = 0; i < bones->size(); ++i) {
      const BoneRecord& bone = (*bones)[i];
      AppendBoneLine(i, ToVector(bone.position),
                     QuaternionToEulerRadians(ToQuaternion(bone.quaternion)), text);
    }
  }
  file.WriteRaw(text);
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
