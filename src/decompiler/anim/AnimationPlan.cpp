#include "decompiler/anim/AnimationPlan.h"

#include "decompiler/DecompileContext.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

std::string_view WithoutAt(std::string_view name) {
  return !name.empty() && name.front() == '@' ? name.substr(1) : name;
}

bool IsDelta(const Rec<AnimationRecord>& anim) {
  return (anim->flags & kAnimationDelta) != 0;
}

Result<SequenceGrid> SequenceGridOf(const DecompileContext& context,
                                    const Rec<SequenceRecord>& sequence) {
  const int64_t columns = sequence->groupSize0, rows = sequence->groupSize1;
  // A table without cells (sequences of some models built with included models have them)
  // counts as its one cell (0, 0): that is the animation the "$sequence" line names, so its
  // file and "$animation" line are written too and the QC names nothing that is missing.
  if (columns <= 0 || rows <= 0) return SequenceGrid{1, 1};
  const ByteReader& file = context.model.ModelFile();
  if (!file.Contains(sequence.At(sequence->animIndexOffset), columns * rows, 2))
    return Fail(ErrorKind::Damaged,
                "sequence \"" + std::string(context.model.SequenceLabel(sequence)) +
                    "\": its animation table of " + std::to_string(columns) + " x " +
                    std::to_string(rows) + " entries lies outside the model file");
  return SequenceGrid{columns, rows};
}

bool IsSequencePlaceholder(const LoadedModel& model, const Rec<SequenceRecord>& sequence) {
  return (sequence->flags & kSequenceOverride) &&
         (sequence->groupSize0 <= 0 || sequence->groupSize1 <= 0) &&
         !model.SequenceLabel(sequence).empty();
}

PlannedSequence PlanSequence(const DecompileContext& context, int sequence) {
  const LoadedModel& model = context.model;
  PlannedSequence planned;
  Result<Rec<SequenceRecord>> seq = model.Sequence(sequence);
  if (!seq) {
    planned.problem = seq.failure();
    return planned;
  }
  planned.placeholder = IsSequencePlaceholder(model, *seq);
  Result<SequenceGrid> grid = SequenceGridOf(context, *seq);
  if (!grid) {
    planned.problem = grid.failure();
    return planned;
  }
  for (int64_t x = 0; x < grid->columns; ++x) {
    for (int64_t y = 0; y < grid->rows; ++y) {
      Result<int> animation = model.SequenceAnimation(*seq, x, y);
      Result<Rec<AnimationRecord>> record = animation
                                                ? model.Animation(*animation)
                                                : Result<Rec<AnimationRecord>>(animation.failure());
      planned.cells.push_back({std::move(animation), std::move(record)});
    }
  }
  return planned;
}

std::string AnimationKey(const Rec<AnimationRecord>& anim) {
  return "animation@" + std::to_string(anim.pos);
}

std::string AnimationFileName(DecompileContext& context, int animation) {
  Result<Rec<AnimationRecord>> record = context.model.Animation(animation);
  if (!record) return std::string();
  const std::string name(WithoutAt(context.model.AnimationName(*record)));
  const std::string& file = context.output.names.FileFor(
      AnimationKey(*record), name + std::string(kSmdExtension),
      "animation_" + std::to_string(animation) + std::string(kSmdExtension));
  // The table keeps the extension it was given.
  return file.substr(0, file.size() - kSmdExtension.size());
}

AnimationPlan::AnimationPlan(DecompileContext& context, bool deltaReferenceMade)
    : context_(context), deltaNamed_(deltaReferenceMade) {
  const LoadedModel& model = context_.model;
  Result<RecordArray<SequenceRecord>> sequences = model.Sequences();
  if (sequences) {
    for (int64_t s = 0; s < sequences->size(); ++s) {
      sequences_.push_back(PlanSequence(context_, static_cast<int>(s)));
      // A placeholder's table is not walked (see WriteSequence).
      if (!sequences_.back().placeholder) NameCells(sequences_.back());
    }
    if (sequences->size() == 0)
      context_.output.names.FileFor("bind pose", kBindPoseName, kBindPoseName);
  }
  Result<RecordArray<AnimationRecord>> animations = model.Animations();
  if (!animations) return;
  for (int64_t i = 0; i < animations->size(); ++i) {
    const Rec<AnimationRecord> anim = (*animations)[i];
    if (met_.count(anim.pos) || anim->frameCount <= 0) continue;
    if (IsDelta(anim)) NameDeltaReference();
    File(static_cast<int>(i), anim);
  }
}

const PlannedSequence* AnimationPlan::Sequence(int sequence) const {
  if (sequence < 0 || static_cast<size_t>(sequence) >= sequences_.size()) return nullptr;
  return &sequences_[static_cast<size_t>(sequence)];
}

void AnimationPlan::NameCells(const PlannedSequence& sequence) {
  if (!sequence.problem) return;
  for (const PlannedCell& cell : sequence.cells) {
    if (!cell.record) continue;
    const Rec<AnimationRecord>& anim = *cell.record;
    if (IsDelta(anim)) NameDeltaReference();
    if (anim->frameCount <= 0) {
      // The bind pose stands in for it, named where the writer meets it.
      if (met_.insert(anim.pos).second)
        context_.output.names.FileFor("bind pose", kBindPoseName, kBindPoseName);
      continue;
    }
    File(*cell.animation, anim);
  }
}

void AnimationPlan::NameDeltaReference() {
  if (deltaNamed_) return;
  context_.output.names.FileFor("delta reference", kDeltaReferenceName, kDeltaReferenceName);
  deltaNamed_ = true;
}

void AnimationPlan::File(int animation, const Rec<AnimationRecord>& anim) {
  if (!met_.insert(anim.pos).second) return;
  AnimationFilesAhead::File f;
  f.animation = animation;
  f.record = anim.pos;
  f.name = AnimationFileName(context_, animation) + std::string(kSmdExtension);
  if (IsDelta(anim)) return;
  files_.push_back(std::move(f));
}

}  // namespace kw
