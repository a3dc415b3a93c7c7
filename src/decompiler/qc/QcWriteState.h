// What the QC's writers remember from one part of a decompile job's QC to the next: owned by the
// job (one per job, so two jobs never share it), handed to the writers that use it, and changed
// on the job's thread only. The helpers that write animation files ahead never see it: they get
// what they read (the model, the options) from the job's context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "decompiler/anim/AnimationSmd.h"

namespace kw {

class AnimationFilesAhead;
class AnimationPlan;

// The animation part: which animations are written and how the QC names them, the delta
// reference and the bind pose file, and the walk's plan while the animations are written.
struct AnimationWriteState {
  // The delta reference, decided when the first delta animation is met (see
  // WriteSequenceAnimations); its base pose is frame 0 of one of the model's own animations
  // where that one does not start in the bind pose.
  bool deltaReferenceWritten = false;
  DeltaReference delta;
  // Animations whose file (and "$animation" line) is written, by the position of their record
  // (an index outside the table reads animation 0, so many cells can name one record): the
  // name the QC uses for each. A sequence naming one again refers to it, and its file is
  // neither decoded nor written again; the compiler refuses a second "$animation" of a name.
  std::map<int64_t, std::string> animationReferences;
  // What each later meeting of an animation logs, by the position of its record: the
  // "Creating" line of its file (or the line saying it could not be opened) again.
  std::map<int64_t, std::string> animationMeetingLines;
  // The bind pose file as the QC names it, once written (see BindPoseReference).
  std::optional<std::string> bindPoseReference;
  // From the first sequence to the last animation (StartAnimationFiles to EndAnimationFiles):
  // the one walk (each sequence's cells and the files' names), and the files written ahead by
  // helpers (none when each is written as it is met).
  std::shared_ptr<const AnimationPlan> animationPlan;
  std::shared_ptr<AnimationFilesAhead> animationsAhead;
};

struct QcWriteState {
  // The "$texturegroup" is written (before the meshes, where the material order needs it).
  bool skinFamiliesWritten = false;
  AnimationWriteState animations;
};

}  // namespace kw
