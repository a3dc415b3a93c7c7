// "$animation" lines and animation files of a sequence, and the job's one delta reference.
#include "decompiler/anim/SequenceAnimations.h"

#include "common/Format.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/qc/QcRigging.h"

namespace kw {
namespace {

constexpr std::string_view kSmdExtension = ".smd";

// Removes a single leading '@' and returns a view into the same characters, so the result must not
// outlive the name: "@run" gives "run", and an empty name stays empty.
std::string_view WithoutAt(std::string_view name) {
  return !name.empty() && name.front() == '@' ? name.substr(1) : name;
}

bool IsDelta(const Rec<AnimationRecord>& anim) {
  return (anim->flags & kAnimationDelta) != 0;
}

std::string AnimationKey(const Rec<AnimationRecord>& anim) {
  return "animation@" + std::to_string(anim.pos);
}

void MakeDeltaReference(DecompileContext& context, TextWriter& qc) {
  const std::string& file =
      context.names.FileFor("delta reference", kDeltaReferenceName, kDeltaReferenceName);
  // The QC names the delta reference by its file, in its "$animation" line and each "subtract".
  context.deltaReferenceName =
      context.names.AnimationNameFor("delta reference", file, kDeltaReferenceName);
  context.deltaReferenceWritten = true;  // also when the file cannot be created: tried once
  WriteOutputFile(context, file,
                  [&](TextWriter& out) { return WriteDeltaReferenceSmd(context, out); });
  qc.Write("$animation " + context.deltaReferenceName + " \"" + file + "\" fps 30\n");
}

void WriteAnimationLine(DecompileContext& context, TextWriter& qc, const Rec<AnimationRecord>& anim,
                        std::string_view name, std::string_view fileReference) {
  std::string line = "$animation ";
  line += name;
  line += " \"";
  line += fileReference;
  line += '"';
  if (anim->flags & kAnimationLooping) line += " loop";
  line += " fps ";
  AppendFixed(line, Printable(anim->fps), 6);
  line += qc::AnimationRiggingOptions(context, anim);
  if (IsDelta(anim)) line += " subtract " + context.deltaReferenceName + " 0\n";
  line += '\n';
  qc.Write(line);
}

// The file of an animation met for the first time, its "$animation" line, and the name the
// QC uses for it from then on.
void WriteAnimation(DecompileContext& context, TextWriter& qc, int animation,
                    const Rec<AnimationRecord>& anim, bool inlineAllowed = true) {
  const std::string_view name = context.model.AnimationName(anim);
  const bool inlineAnimation = inlineAllowed && !name.empty() && name.front() == '@';
  if (anim->frameCount == 0) {
    // No file and no line: the QC names what the model names.
    context.animationReferences[anim.pos] = std::string(WithoutAt(name));
    return;
  }
  const std::string fileReference =
      WriteAnimationFile(context, animation, context.deltaReferenceName);
  // The QC names an inline animation by its file, the others by their "$animation" line, whose
  // name no other "$animation" line of the QC has.
  if (inlineAnimation) {
    context.animationReferences[anim.pos] = fileReference;
    return;
  }
  const std::string& lineName = context.names.AnimationNameFor(
      AnimationKey(anim), name, "animation_" + std::to_string(animation));
  context.animationReferences[anim.pos] = lineName;
  WriteAnimationLine(context, qc, anim, lineName, fileReference);
}

}  // namespace

Result<SequenceGrid> SequenceGridOf(const DecompileContext& context,
                                    const Rec<SequenceRecord>& sequence) {
  // Widened to 64 bits before they are multiplied in the bounds check.
  const int64_t columns = sequence->groupSize0, rows = sequence->groupSize1;
  // A table without cells (sequences of some models built with included models have them)
  // counts as its one cell (0, 0): that is the animation the "$sequence" line names, so its
  // file and "$animation" line are written too and the QC names nothing that is missing.
  if (columns <= 0 || rows <= 0) return SequenceGrid{1, 1};
  const ByteReader& file = context.model.ModelFile();
  // Each cell is a 2-byte animation index, so a table of 3 x 2 needs 12 bytes inside the model
  // file. Checking the whole table here lets the caller loop over the grid without meeting a size
  // that the file cannot hold.
  if (!file.Contains(sequence.At(sequence->animIndexOffset), columns * rows, 2))
    return Fail("sequence \"" + std::string(context.model.SequenceLabel(sequence)) +
                "\": its animation table of " + std::to_string(columns) + " x " +
                std::to_string(rows) + " entries lies outside the model file");
  return SequenceGrid{columns, rows};
}

namespace {

// The animation's file without ".smd", from the job's table.
std::string AnimationFileName(DecompileContext& context, int animation) {
  Result<Rec<AnimationRecord>> record = context.model.Animation(animation);
  if (!record) return std::string();
  const std::string name(WithoutAt(context.model.AnimationName(*record)));
  const std::string& file =
      context.names.FileFor(AnimationKey(*record), name + std::string(kSmdExtension),
                            "animation_" + std::to_string(animation) + std::string(kSmdExtension));
  // The table keeps the extension it was given.
  return file.substr(0, file.size() - kSmdExtension.size());
}

}  // namespace

std::string WriteAnimationFile(DecompileContext& context, int animation,
                               const std::string& deltaReferenceName) {
  Result<Rec<AnimationRecord>> record = context.model.Animation(animation);
  if (!record) {
    context.ReportProblem(record.error());
    return std::string();
  }
  const std::string name = AnimationFileName(context, animation);
  const std::string fileName = name + std::string(kSmdExtension);
  if (context.StopRequested()) return name;
  if (Status room = ReserveAnimationOutput(context, animation); !room) {
    context.ReportProblem(room.error());
    return name;
  }
  std::optional<std::string> written = WriteOutputFile(context, fileName, [&](TextWriter& file) {
    return WriteAnimationSmd(context, file, animation, deltaReferenceName);
  });
  if (!written) return name;
  // The name is ours + ".smd", so the written name ends in it.
  return written->substr(0, written->size() - kSmdExtension.size());
}

std::string WriteSequenceAnimations(DecompileContext& context, TextWriter& qc, int sequence) {
  const LoadedModel& model = context.model;
  Result<Rec<SequenceRecord>> seq = model.Sequence(sequence);
  if (!seq) {
    context.ReportProblem(seq.error());
    return context.deltaReferenceName;
  }
  Result<SequenceGrid> grid = SequenceGridOf(context, *seq);
  if (!grid) {
    context.ReportProblem(grid.error());
    return context.deltaReferenceName;
  }
  for (int64_t x = 0; x < grid->columns; ++x) {
    for (int64_t y = 0; y < grid->rows; ++y) {
      Result<int> animation = model.SequenceAnimation(*seq, x, y);
      Result<Rec<AnimationRecord>> anim =
          animation ? model.Animation(*animation)
                    : Result<Rec<AnimationRecord>>(Fail(animation.error()));
      if (!anim) {
        context.ReportProblem(anim.error());
        continue;
      }
      if (IsDelta(*anim) && !context.deltaReferenceWritten) MakeDeltaReference(context, qc);
      // A record met before (in this grid, in an earlier sequence, or through an index outside
      // the table) is neither decoded nor written again.
      if (context.animationReferences.count(anim->pos)) continue;
      WriteAnimation(context, qc, *animation, *anim);
    }
  }
  return context.deltaReferenceName;
}

void WriteRemainingAnimations(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<AnimationRecord>> animations = model.Animations();
  if (!animations) {
    context.ReportProblem(animations.error());
    return;
  }
  for (int64_t i = 0; i < animations->size(); ++i) {
    const int animation = static_cast<int>(i);
    const Rec<AnimationRecord> anim = (*animations)[i];
    if (context.animationReferences.count(anim.pos) || anim->frameCount == 0) continue;
    if (IsDelta(anim) && !context.deltaReferenceWritten) MakeDeltaReference(context, qc);
    WriteAnimation(context, qc, animation, anim, /*inlineAllowed=*/false);
  }
}

std::string AnimationReference(const DecompileContext& context, int animation) {
  Result<Rec<AnimationRecord>> record = context.model.Animation(animation);
  if (!record) return std::string();
  auto written = context.animationReferences.find(record->pos);
  if (written != context.animationReferences.end()) return written->second;
  return std::string(WithoutAt(context.model.AnimationName(*record)));
}

}  // namespace kw
