// Animation SMD files. The frame loop is the hot path of a decompile: every time block is built
// in one local string with the exact fast appenders and handed to the writer in one piece.
#include "decompiler/anim/AnimationSmd.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"
#include "decompiler/anim/BoneDecode.h"
#include "decompiler/anim/Pose.h"
#include "decompiler/anim/RootMotion.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/output/OutputBudget.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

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

}  // namespace

Status ReserveAnimationOutput(DecompileContext& context, int animation) {
  const LoadedModel& model = context.model;
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) return record.failure();
  // Every time block is its "time" line and then one line per bone: a model without bones
  // still writes a line per frame.
  const int64_t frames = std::max<int64_t>(int64_t{(*record)->frameCount}, 0);
  const int64_t perFrame =
      kLeastTimeLine + std::max<int64_t>(model.Header().boneCount, 0) * kLeastBoneLine;
  // Both counts are the file's: their product can pass what 64 bits hold.
  const int64_t least = frames > INT64_MAX / perFrame ? INT64_MAX : frames * perFrame;
  if (Status fits = FitsOutputBudget(context.output.Budget(), least); !fits)
    return Fail(ErrorKind::Damaged, "animation \"" + std::string(model.AnimationName(*record)) +
                                        "\" claims " + std::to_string((*record)->frameCount) +
                                        " frames of " + std::to_string(model.Header().boneCount) +
                                        " bones, " + fits.error() + "; it is not written");
  return Ok();
}

namespace {

// Bone lines per task: enough that handing out a task costs little beside formatting it, few
// enough that the first text of a file is ready soon.
constexpr int64_t kLinesPerTask = 256;

// What the tasks of one animation file need, owned, so that a file prepared ahead of its call
// has it for as long as a helper works on it.
struct FramePlan {
  const LoadedModel& model;
  std::vector<BoneRecord> bones;
  Rec<AnimationRecord> anim;
  bool applyDelta = false;
  std::shared_ptr<const Pose> base;  // what a delta is applied to; none: the bind pose
  bool fixRoots = false;
  RootMotion motion;  // put back into the root bones, frame by frame
  // Time blocks before frame 1: 1 for exact frames (time k holds frame k), else 2 (times 0 and
  // 1 both hold frame 0, time k + 1 frame k).
  int64_t lead = 1;
  int64_t blocksPerTask = 1;

  FramePlan(const LoadedModel& m, std::vector<BoneRecord> b, const Rec<AnimationRecord>& a,
            const DeltaReference& delta, int options)
      : model(m),
        bones(std::move(b)),
        anim(a),
        applyDelta((a->flags & kAnimationDelta) != 0 && !delta.name.empty()),
        base(applyDelta ? delta.basePose : nullptr),
        fixRoots((options & kDecompileKeepRotations) == 0),
        motion(LoadRootMotion(m, a)),
        lead((options & kDecompileExactFrames) != 0 ? 0 : 1),
        blocksPerTask(std::max<int64_t>(
            kLinesPerTask / std::max<int64_t>(static_cast<int64_t>(bones.size()), 1), 1)) {}

  int64_t Blocks() const { return std::max<int64_t>(int64_t{anim->frameCount} + lead, 0); }
  size_t Tasks() const {
    return static_cast<size_t>((Blocks() + blocksPerTask - 1) / blocksPerTask);
  }
  // The same record written the same way gives the same text.
  uint64_t Key() const {
    return static_cast<uint64_t>(anim.pos) << 4 | uint64_t{base != nullptr} << 3 |
           static_cast<uint64_t>(lead) << 2 | uint64_t{applyDelta} << 1 | uint64_t{fixRoots};
  }

  // The time blocks of task i; the first fault of their frames, if any.
  Status Format(size_t i, TextBlock& text) const {
    const int64_t first = static_cast<int64_t>(i) * blocksPerTask;
    const int64_t end = std::min(first + blocksPerTask, Blocks());
    Status fault = Ok();
    Pose pose;
    PoseCursors cursors;
    for (int64_t time = first; time < end; ++time) {
      AppendTime(time, text);
      const int64_t frame = std::max<int64_t>(time - lead, 0);
      Status decoded =
          DecodeAnimationPose(model, bones, anim, static_cast<int>(frame), pose, &cursors);
      if (!decoded && fault) fault = decoded;
      if (applyDelta && base) {
        ApplyDeltaToPose(*base, pose);
      } else if (applyDelta) {
        ApplyDeltaToBindPose(bones, pose);
      }
      // Without exact frames time k + 1 holds frame k with its motion counted from a frame
      // before frame 0, where time 0 stands: the compiler takes the motion out evenly from
      // time 0 and keeps time 0's root as the start, so that every frame comes back in place.
      AddRootMotion(motion, static_cast<int>(time - lead), bones, pose, static_cast<int>(-lead));
      if (fixRoots) FixRootRotation(bones, pose);
      for (size_t b = 0; b < pose.size(); ++b)
        AppendBoneLine(b, pose.positions[b], QuaternionToEulerRadians(pose.rotations[b]), text);
    }
    return fault;
  }

  TextStream::Run Run() const {
    auto plan = std::make_shared<FramePlan>(*this);
    auto produce = std::make_shared<const TextStream::Produce>(
        [plan](size_t i, TextBlock& text) { return plan->Format(i, text); });
    return {Tasks(), std::move(produce), Key()};
  }
};

// The file the job will most likely write next: sequences mostly name their animations in
// order. A wrong guess costs a window of texts made for nothing; the files are the same.
std::optional<TextStream::Run> GuessNextRun(const FramePlan& current, const DeltaReference& delta,
                                            int options) {
  Result<RecordArray<AnimationRecord>> all = current.model.Animations();
  if (!all) return std::nullopt;
  const int64_t next = (current.anim.pos - all->PositionOf(0)) / all->stride() + 1;
  if (next <= 0 || next >= all->size()) return std::nullopt;
  const FramePlan plan(current.model, current.bones, (*all)[next], delta, options);
  if (plan.anim->frameCount <= 0) return std::nullopt;  // no file is written for it
  return plan.Run();
}

}  // namespace

Status WriteAnimationSmd(DecompileContext& context, TextWriter& file, int animation,
                         const DeltaReference& delta) {
  return WriteAnimationSmdOn(context, file, animation, delta, context.threads.Workers(),
                             /*prepareNext=*/true);
}

AnimationNodes CountAnimationNodes(const LoadedModel& model) {
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  // Without a bone table the writer stops before its node list.
  if (!bones) return {};
  AnimationNodes nodes;
  nodes.bones = static_cast<int64_t>(bones->size());
  // Each line of the node list ends in "\r\n": its number, quotes, parent and the name.
  nodes.bytes = 64 + nodes.bones * (2 * static_cast<int64_t>(kMaxIntChars) + 8);
  for (int64_t i = 0; i < nodes.bones; ++i)
    nodes.bytes += static_cast<int64_t>(model.BoneName(i).size());
  return nodes;
}

AnimationFileBound BoundAnimationFile(const LoadedModel& model, const AnimationNodes& nodes,
                                      int animation, int options) {
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) return {};
  const int64_t lead = (options & kDecompileExactFrames) != 0 ? 0 : 1;
  const int64_t blocks = std::max<int64_t>(int64_t{(*record)->frameCount} + lead, 0);
  const int64_t timeLine =
      5 + static_cast<int64_t>(kMaxIntChars) + static_cast<int64_t>(kLineEnd.size());
  const int64_t block = timeLine + nodes.bones * static_cast<int64_t>(kMaxBoneLine);
  // Frame counts are 32-bit and bone tables lie inside the model file: no overflow.
  return {nodes.bytes + blocks * block + 8,
          static_cast<uint64_t>(blocks) * static_cast<uint64_t>(std::max<int64_t>(nodes.bones, 1))};
}

Status WriteAnimationSmdOn(const DecompileContext& context, TextWriter& file, int animation,
                           const DeltaReference& delta, WorkerPool* workers, bool prepareNext) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return bones.failure();
  Result<Rec<AnimationRecord>> record = model.Animation(animation);
  if (!record) return record.failure();
  // The block file is loaded here, before any helper reads the model.
  (void)model.AnimBlockFile();

  std::string text;
  AppendNodes(model, *bones, text);
  file.Write(text);

  const FramePlan plan(model, std::move(*bones), *record, delta, context.options);
  // The helpers format the next tasks while this thread writes the text of the one before, and
  // go on into the file expected next while this one is closed and the next opened.
  const std::optional<TextStream::Run> next =
      workers && prepareNext ? GuessNextRun(plan, delta, context.options) : std::nullopt;
  Status firstFault = Ok();
  RunInOrder(
      workers, plan.Run(),
      [&](size_t, TextBlock& out, const Status& fault) {
        file.WriteRaw(out.view());
        if (!fault && firstFault) firstFault = fault;
        // A full disk ends the file here: formatting the rest would only be thrown away.
        return !file.Failed();
      },
      next ? &*next : nullptr);
  file.Write("end\n");
  return firstFault;
}

Status WriteDeltaReferenceSmd(DecompileContext& context, TextWriter& file) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  if (!bones) return bones.failure();
  std::string text;
  AppendNodes(model, *bones, text);
  file.Write(text);
  // The default pose, its roots turned as in every animation file: the compiler turns them
  // back in both, so the animations are subtracted from the pose they were made against.
  Pose pose;
  pose.Resize(bones->size());
  for (size_t i = 0; i < bones->size(); ++i) {
    pose.positions[i] = ToVector((*bones)[i].position);
    pose.rotations[i] = ToQuaternion((*bones)[i].quaternion);
  }
  if ((context.options & kDecompileKeepRotations) == 0) FixRootRotation(*bones, pose);
  TextBlock lines;
  for (int time = 0; time < 2; ++time) {
    AppendTime(time, lines);
    for (size_t i = 0; i < bones->size(); ++i)
      AppendBoneLine(i, pose.positions[i], QuaternionToEulerRadians(pose.rotations[i]), lines);
  }
  file.WriteRaw(lines.view());
  file.Write("end\n");
  return Ok();
}

void LogUnableToOpen(DecompileContext& context, std::string_view fileName) {
  context.FileNotWritten("Unable to open file " + std::string(fileName));
}

void LogCreating(DecompileContext& context, std::string_view nameAsWritten) {
  context.AppendLog("Creating " + std::string(nameAsWritten) + "\r\n");
}

void LogWriteProblem(DecompileContext& context, std::string_view nameAsWritten,
                     const Status& written, const Status& closed) {
  if (!written) context.FileNotWritten(std::string(nameAsWritten) + ": " + written.error());
  if (!closed) context.FileNotWritten(std::string(nameAsWritten) + ": " + closed.error());
}

}  // namespace kw
