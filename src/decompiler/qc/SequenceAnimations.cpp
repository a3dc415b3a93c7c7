// "$animation" lines and animation files of a sequence, and the job's one delta reference.
#include "decompiler/qc/SequenceAnimations.h"

#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/Format.h"
#include "decompiler/anim/AnimationFilesAhead.h"
#include "decompiler/anim/AnimationPlan.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/anim/Pose.h"
#include "decompiler/anim/RootMotion.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/qc/QcRigging.h"
#include "decompiler/qc/QcToken.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

// True when frame 0 of the animation is the bind pose (as stored, within what the compression
// keeps exactly).
bool StartsInTheBindPose(const LoadedModel& model, std::span<const BoneRecord> bones,
                         const Rec<AnimationRecord>& anim) {
  if ((anim->flags & kAnimationDelta) != 0 || anim->frameCount <= 0) return false;
  Pose pose;
  pose.Resize(bones.size());
  if (!DecodeAnimationPose(model, bones, anim, 0, pose)) return false;
  constexpr float kPositionTolerance = 1e-3f;
  constexpr double kRotationTolerance = 1e-7;  // 1 - |cos(half the angle)|, about 0.05 degrees
  for (size_t i = 0; i < bones.size(); ++i) {
    const Vector3 at = ToVector(bones[i].position);
    const Quaternion q = ToQuaternion(bones[i].quaternion), p = pose.rotations[i];
    const double dot = static_cast<double>(q.x) * p.x + static_cast<double>(q.y) * p.y +
                       static_cast<double>(q.z) * p.z + static_cast<double>(q.w) * p.w;
    if (std::fabs(at.x - pose.positions[i].x) > kPositionTolerance ||
        std::fabs(at.y - pose.positions[i].y) > kPositionTolerance ||
        std::fabs(at.z - pose.positions[i].z) > kPositionTolerance ||
        1.0 - std::fabs(dot) > kRotationTolerance)
      return false;
  }
  return true;
}

// An animation the QC has already made by a sequence of its own ("@" and the sequence's name)
// whose first frame is the bind pose: the compiler subtracts from it as well as from a file of
// our own, and the model gains no animation it did not have.
std::optional<std::string> BindPoseAnimationMade(const DecompileContext& context,
                                                 const AnimationWriteState& state) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  Result<RecordArray<AnimationRecord>> animations = model.Animations();
  if (!bones || !animations) return std::nullopt;
  for (const Rec<AnimationRecord>& anim : *animations) {
    const auto made = state.animationReferences.find(anim.pos);
    if (made == state.animationReferences.end() || made->second.empty() ||
        made->second.front() != '@')
      continue;
    if (StartsInTheBindPose(model, *bones, anim)) return made->second;
  }
  return std::nullopt;
}

// An animation the QC has already made inline by a sequence, without motion the compiler would
// take out of it: the deltas can be written on top of its frame 0 and subtracted from it, so the
// model gains no animation it did not have. Gives the name the compiler finds it by ("@" and
// the sequence's name) and that frame.
std::optional<std::pair<std::string, Pose>> BaseAnimationMade(const DecompileContext& context,
                                                              const AnimationWriteState& state) {
  const LoadedModel& model = context.model;
  Result<std::vector<BoneRecord>> bones = LoadBones(model);
  Result<RecordArray<AnimationRecord>> animations = model.Animations();
  if (!bones || !animations) return std::nullopt;
  for (const Rec<AnimationRecord>& anim : *animations) {
    const auto made = state.animationReferences.find(anim.pos);
    const std::string_view name = model.AnimationName(anim);
    if (made == state.animationReferences.end() || made->second.empty() || IsDelta(anim) ||
        anim->frameCount <= 0 || name.size() < 2 || name.front() != '@' ||
        (made->second.front() != '@' && made->second != WithoutAt(name)) ||
        !LoadRootMotion(model, anim).empty())
      continue;
    Pose pose;
    pose.Resize(bones->size());
    if (!DecodeAnimationPose(model, *bones, anim, 0, pose)) continue;
    return std::make_pair(std::string(name), std::move(pose));
  }
  return std::nullopt;
}

void MakeDeltaReference(DecompileContext& context, AnimationWriteState& state, TextWriter& qc) {
  state.deltaReferenceWritten = true;  // decided once
  if (std::optional<std::string> made = BindPoseAnimationMade(context, state)) {
    state.delta.name = *made;
    return;
  }
  if (std::optional<std::pair<std::string, Pose>> base = BaseAnimationMade(context, state)) {
    state.delta.name = base->first;
    state.delta.basePose = std::make_shared<const Pose>(std::move(base->second));
    return;
  }
  const std::string& file =
      context.output.names.FileFor("delta reference", kDeltaReferenceName, kDeltaReferenceName);
  // The QC names the delta reference by its file, in its "$animation" line and each "subtract".
  state.delta.name =
      context.output.names.AnimationNameFor("delta reference", file, kDeltaReferenceName);
  WriteOutputFile(context, file,
                  [&](TextWriter& out) { return WriteDeltaReferenceSmd(context, out); });
  // The reference has no IK rules: the compiler is told to add none.
  qc.Write("$animation " + qc::Word(state.delta.name) + " \"" + file + "\" fps 30" +
           (qc::HasWrittenChain(context.model) ? " noautoik" : "") + "\n");
}

void WriteAnimationLine(DecompileContext& context, const DeltaReference& delta, TextWriter& qc,
                        const Rec<AnimationRecord>& anim, std::string_view name,
                        std::string_view fileReference) {
  std::string line = "$animation ";
  line += qc::Word(name);
  line += " \"";
  line += fileReference;
  line += '"';
  if (anim->flags & kAnimationLooping) line += " loop";
  line += " fps ";
  AppendFixed(line, Printable(anim->fps), 6);
  line += qc::AnimationRiggingOptions(context, anim);
  if (IsDelta(anim) && !delta.name.empty())
    line += " subtract " + qc::Word(delta.name) + " 0\n";
  else if (IsDelta(anim))
    // The compiler cannot subtract from an animation without a name.
    context.Note("animation \"" + std::string(name) +
                 "\": a delta animation without a delta reference to subtract from; written "
                 "without \"subtract\"");
  line += '\n';
  qc.Write(line);
}

// The file of an animation met for the first time, its "$animation" line, and the name the
// QC uses for it from then on.
void WriteAnimation(DecompileContext& context, AnimationWriteState& state, TextWriter& qc,
                    int animation, const Rec<AnimationRecord>& anim, bool inlineAllowed = true) {
  const std::string_view name = context.model.AnimationName(anim);
  const bool inlineAnimation = inlineAllowed && !name.empty() && name.front() == '@';
  if (anim->frameCount <= 0) {
    // The record claims no frame: there is nothing to write, and the bind pose stands in.
    context.SkipRecord("animation \"" + std::string(name) + "\": its frame count is " +
                       std::to_string(anim->frameCount) +
                       ", so it has no frame to write; the bind pose stands in for it");
    state.animationReferences[anim.pos] = BindPoseReference(context, state);
    return;
  }
  const std::optional<std::string> written = WriteAnimationFile(context, state, animation);
  if (!written) {
    state.animationReferences[anim.pos] = BindPoseReference(context, state);
    return;
  }
  const std::string& fileReference = *written;
  // The QC names an inline animation by its file, the others by their "$animation" line, whose
  // name no other "$animation" line of the QC has.
  if (inlineAnimation) {
    state.animationReferences[anim.pos] = fileReference;
    return;
  }
  const std::string& lineName = context.output.names.AnimationNameFor(
      AnimationKey(anim), name, "animation_" + std::to_string(animation));
  state.animationReferences[anim.pos] = lineName;
  WriteAnimationLine(context, state.delta, qc, anim, lineName, fileReference);
}

}  // namespace

namespace {

// What WriteOutputFile does with a file a helper has written: its log lines, and the rename
// into place on closing it.
std::optional<std::string> TakeFileWrittenAhead(DecompileContext& context,
                                                std::string_view fileName,
                                                AnimationFilesAhead::File& file) {
  if (!file.writer) {
    LogUnableToOpen(context, fileName);
    return std::nullopt;
  }
  LogCreating(context, file.nameAsWritten);
  const Status closed = file.writer->Close();
  file.writer.reset();
  LogWriteProblem(context, file.nameAsWritten, file.written, closed);
  if (!closed) return std::nullopt;
  return file.nameAsWritten;
}

}  // namespace

void StartAnimationFiles(DecompileContext& context, AnimationWriteState& state) {
  // Planned whatever the number of threads: the plan names the files.
  auto plan = std::make_shared<AnimationPlan>(context, state.deltaReferenceWritten);
  state.animationPlan = plan;
  const unsigned helpers = context.threads.Helpers();
  if (helpers == 0) return;
  std::vector<AnimationFilesAhead::File> files = plan->TakeFiles();
  const AnimationNodes nodes = CountAnimationNodes(context.model);
  for (AnimationFilesAhead::File& f : files)
    f.bound = BoundAnimationFile(context.model, nodes, f.animation, context.options);
  state.animationsAhead = AnimationFilesAhead::Start(context, std::move(files), helpers);
}

void EndAnimationFiles(AnimationWriteState& state) {
  state.animationsAhead.reset();
  state.animationPlan.reset();
}

std::optional<std::string> WriteAnimationFile(DecompileContext& context, AnimationWriteState& state,
                                              int animation) {
  Result<Rec<AnimationRecord>> record = context.model.Animation(animation);
  if (!record) {
    context.ReportProblem(record.error());
    return std::nullopt;
  }
  const std::string name = AnimationFileName(context, animation);
  const std::string fileName = name + std::string(kSmdExtension);
  // A stopped job keeps no QC.
  if (context.StopRequested()) return name;
  if (Status room = ReserveAnimationOutput(context, animation); !room) {
    context.ReportProblem(room.error());
    return std::nullopt;
  }
  AnimationFilesAhead::File* ahead =
      state.animationsAhead ? state.animationsAhead->Take(record->pos) : nullptr;
  std::optional<std::string> written =
      ahead ? TakeFileWrittenAhead(context, fileName, *ahead)
            : WriteOutputFile(context, fileName, [&](TextWriter& file) {
                return WriteAnimationSmd(context, file, animation, state.delta);
              });
  state.animationMeetingLines[record->pos] =
      written ? "Creating " + *written + "\r\n" : "Unable to open file " + fileName + "\r\n";
  if (!written) return std::nullopt;
  // The name is ours + ".smd", so the written name ends in it.
  return written->substr(0, written->size() - kSmdExtension.size());
}

std::string WriteSequenceAnimations(DecompileContext& context, AnimationWriteState& state,
                                    TextWriter& qc, int sequence) {
  // The plan's cells; a sequence written without a plan reads its own the same way.
  const PlannedSequence* planned =
      state.animationPlan ? state.animationPlan->Sequence(sequence) : nullptr;
  const PlannedSequence own = planned ? PlannedSequence{} : PlanSequence(context, sequence);
  const PlannedSequence& cells = planned ? *planned : own;
  if (!cells.problem) {
    context.ReportProblem(cells.problem.error());
    return state.delta.name;
  }
  for (const PlannedCell& cell : cells.cells) {
    if (!cell.record) {
      context.ReportProblem(cell.record.error());
      continue;
    }
    const Rec<AnimationRecord>& anim = *cell.record;
    if (IsDelta(anim) && !state.deltaReferenceWritten) MakeDeltaReference(context, state, qc);
    // A record met before (in this grid, in an earlier sequence, or through an index outside
    // the table) is neither decoded nor written again; its file is logged at each meeting.
    if (state.animationReferences.count(anim.pos)) {
      const auto line = state.animationMeetingLines.find(anim.pos);
      if (line != state.animationMeetingLines.end()) context.AppendLog(line->second);
      continue;
    }
    WriteAnimation(context, state, qc, *cell.animation, anim);
  }
  return state.delta.name;
}

void WriteRemainingAnimations(DecompileContext& context, AnimationWriteState& state,
                              TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<AnimationRecord>> animations = model.Animations();
  if (!animations) {
    context.ReportProblem(animations.error());
    return;
  }
  for (int64_t i = 0; i < animations->size(); ++i) {
    const int animation = static_cast<int>(i);
    const Rec<AnimationRecord> anim = (*animations)[i];
    if (state.animationReferences.count(anim.pos)) continue;
    if (anim->frameCount <= 0) {
      context.SkipRecord("animation \"" + std::string(model.AnimationName(anim)) +
                         "\": its frame count is " + std::to_string(anim->frameCount) +
                         ", so it has no frame to write");
      continue;
    }
    if (IsDelta(anim) && !state.deltaReferenceWritten) MakeDeltaReference(context, state, qc);
    WriteAnimation(context, state, qc, animation, anim, /*inlineAllowed=*/false);
  }
}

std::string BindPoseReference(DecompileContext& context, AnimationWriteState& state) {
  if (state.bindPoseReference) return *state.bindPoseReference;
  const std::optional<std::string> written = WriteOutputFile(
      context, context.output.names.FileFor("bind pose", kBindPoseName, kBindPoseName),
      [&](TextWriter& file) { return WriteBindPoseSmd(context, file); });
  state.bindPoseReference =
      written ? written->substr(0, written->find_last_of('.')) : std::string();
  return *state.bindPoseReference;
}

std::string AnimationReference(const DecompileContext& context, const AnimationWriteState& state,
                               int animation) {
  Result<Rec<AnimationRecord>> record = context.model.Animation(animation);
  if (!record) return std::string();
  // Not written: the compiler would take any name for a file, and there is none to name.
  auto written = state.animationReferences.find(record->pos);
  return written != state.animationReferences.end() ? written->second : std::string();
}

}  // namespace kw
