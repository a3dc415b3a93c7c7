// AnimationPlan: the animation export's one walk over the sequences' tables. Before the first
// sequence it reads every sequence's table (columns outer) and names every animation file the
// QC's walk will write, in the order it will (the bind pose of a model without sequences, then the
// animations no sequence names; the delta reference where the first delta animation is met),
// whatever the number of threads. The QC's walk then takes each sequence's cells from the plan,
// and the files it lists are what helpers may write ahead: the two cannot disagree.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "decompiler/anim/AnimationFilesAhead.h"
#include "decompiler/format/AnimationData.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/format/SequenceRecords.h"

namespace kw {

struct DecompileContext;
struct LoadedModel;

inline constexpr std::string_view kSmdExtension = ".smd";

// A sequence's inline animation is named "@" and the sequence's name: the name without the "@".
std::string_view WithoutAt(std::string_view name);
// Whether the animation is a delta, written on top of and subtracted from a reference.
bool IsDelta(const Rec<AnimationRecord>& anim);

// The columns (groupSize0) and rows (groupSize1) of a sequence's animation table, once the table
// is known to lie inside the model file; a table without cells counts as its cell (0, 0).
struct SequenceGrid {
  int64_t columns = 0;
  int64_t rows = 0;
};
Result<SequenceGrid> SequenceGridOf(const DecompileContext& context,
                                    const Rec<SequenceRecord>& sequence);

// One cell of a sequence's table: the animation it names, or why it cannot be read.
struct PlannedCell {
  Result<int> animation;
  Result<Rec<AnimationRecord>> record;
};

struct PlannedSequence {
  Status problem = Ok();  // the sequence or its table cannot be read
  // A placeholder that a model including this one fills in: its table is not walked.
  bool placeholder = false;
  std::vector<PlannedCell> cells;  // columns outer
};

// A placeholder for an including model: an overriding sequence with a name and no table.
bool IsSequencePlaceholder(const LoadedModel& model, const Rec<SequenceRecord>& sequence);

// The cells of sequence `sequence` as its table states them.
PlannedSequence PlanSequence(const DecompileContext& context, int sequence);

// The name table's key of an animation record, and its file without ".smd" from the table.
std::string AnimationKey(const Rec<AnimationRecord>& anim);
std::string AnimationFileName(DecompileContext& context, int animation);

class AnimationPlan {
 public:
  // Walks the sequences and the remaining animations, naming every file on the way (the delta
  // reference's too, unless the job has made it already).
  AnimationPlan(DecompileContext& context, bool deltaReferenceMade);

  // The cells of a sequence; null for one outside the table.
  const PlannedSequence* Sequence(int sequence) const;
  // The files a helper may write ahead, in the order the QC's walk meets them; their bounds are
  // left for the caller. A delta animation is left out: it is applied to the pose it is
  // subtracted from, which the QC's walk decides when it meets the first one.
  std::vector<AnimationFilesAhead::File> TakeFiles() { return std::move(files_); }

 private:
  void NameCells(const PlannedSequence& sequence);
  void NameDeltaReference();
  void File(int animation, const Rec<AnimationRecord>& anim);

  DecompileContext& context_;
  bool deltaNamed_;
  std::set<int64_t> met_;
  std::vector<PlannedSequence> sequences_;
  std::vector<AnimationFilesAhead::File> files_;
};

}  // namespace kw
