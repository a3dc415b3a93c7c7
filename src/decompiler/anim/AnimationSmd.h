// The animation SMD files: one skeleton animation per animation of the model, and the delta
// reference (the model's default pose) that delta animations are subtracted from.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"

namespace kw {

class WorkerPool;
struct Pose;

inline constexpr const char* kDeltaReferenceName = "hollowcast_delta.smd";

// What the job's delta animations are subtracted from: the name the QC gives the delta
// reference (empty while there is none: a delta animation is then written as stored) and the
// pose the deltas are applied to (none: the bind pose).
struct DeltaReference {
  std::string name;
  std::shared_ptr<const Pose> basePose;
};

// Writes animation `animation` (the loader's clamped lookup) to the open file: the node list and
// frameCount + 1 time blocks (times 0 and 1 both hold frame 0). A delta animation is applied to
// the delta reference's pose when there is a reference; root bones are turned unless the job
// keeps rotations. Damaged animation data is named in the result; the file is complete all the
// same.
Status WriteAnimationSmd(DecompileContext& context, TextWriter& file, int animation,
                         const DeltaReference& delta);
// The same with the frames shared out on `workers` (none: this thread formats them all) and,
// with `prepareNext`, the next animation of the table begun on them while this file ends. Reads
// the context's model and options and `delta` only, so a helper thread may write a file with it
// once the model's block file is loaded.
Status WriteAnimationSmdOn(const DecompileContext& context, TextWriter& file, int animation,
                           const DeltaReference& delta, WorkerPool* workers, bool prepareNext);

// The bones of the node list every animation file starts with, and the most bytes it takes.
struct AnimationNodes {
  int64_t bones = 0;
  int64_t bytes = 0;
};
AnimationNodes CountAnimationNodes(const LoadedModel& model);
// The most bytes the file of animation `animation` can hold (its node list, every time block
// with the longest lines), and the size of its work (time blocks x bones).
struct AnimationFileBound {
  int64_t mostBytes = 0;
  uint64_t work = 0;
};
AnimationFileBound BoundAnimationFile(const LoadedModel& model, const AnimationNodes& nodes,
                                      int animation, int options);

// The model's default pose as two time blocks, roots turned like the animations' unless the job
// keeps rotations: the reference of delta animations, and the idle of a model without sequences.
Status WriteDeltaReferenceSmd(DecompileContext& context, TextWriter& file);
inline Status WriteBindPoseSmd(DecompileContext& context, TextWriter& file) {
  return WriteDeltaReferenceSmd(context, file);
}
inline constexpr const char* kBindPoseName = "hollowcast_idle.smd";

// Refuses an animation whose least output no longer fits the job's output budget (for example a
// record claiming two billion frames).
Status ReserveAnimationOutput(DecompileContext& context, int animation);

// Creates `fileName` in the output folder, writes it with `write`, closes it, and logs what
// happened ("Creating ..." or "Unable to open file ..."). Gives the name as written (relative to
// the output folder), or nothing when the file could not be created or closed (it is not there).
template <class WriteFn>
std::optional<std::string> WriteOutputFile(DecompileContext& context, std::string_view fileName,
                                           WriteFn&& write);

// --- implementation of the template ---

void LogUnableToOpen(DecompileContext& context, std::string_view fileName);
void LogCreating(DecompileContext& context, std::string_view nameAsWritten);
void LogWriteProblem(DecompileContext& context, std::string_view nameAsWritten,
                     const Status& written, const Status& closed);

template <class WriteFn>
std::optional<std::string> WriteOutputFile(DecompileContext& context, std::string_view fileName,
                                           WriteFn&& write) {
  std::string nameAsWritten;
  Result<std::unique_ptr<TextWriter>> file =
      context.output.CreateOutputFile(fileName, &nameAsWritten);
  if (!file) {
    LogUnableToOpen(context, fileName);
    return std::nullopt;
  }
  LogCreating(context, nameAsWritten);
  const Status written = write(**file);
  const Status closed = (*file)->Close();
  LogWriteProblem(context, nameAsWritten, written, closed);
  if (!closed) return std::nullopt;
  return nameAsWritten;
}

}  // namespace kw
