// The animation files of one sequence and their "$animation" lines in the QC, written before the
// sequence's own line; the job's delta reference is made the first time a delta animation is met.
#pragma once

#include <optional>
#include <string>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/qc/QcWriteState.h"

namespace kw {

// Before the first sequence: the job's one walk over the sequences' tables (AnimationPlan), which
// names every animation file the sequences and the remaining animations will write, in the order
// they will, whatever the number of threads; helpers write those files ahead when the job has
// them. The sequences then take their cells from the plan. EndAnimationFiles, after the last
// animation, drops what was not taken.
void StartAnimationFiles(DecompileContext& context, AnimationWriteState& state);
void EndAnimationFiles(AnimationWriteState& state);

// Writes animation `animation` as "<name without @>.smd" (subtracting from the job's delta
// reference so far) and returns the name the QC uses for it: the file's name as written,
// without ".smd"; nothing when no whole file was written (the QC never names a file that is not
// there). Refused or failed files are reported in the log.
std::optional<std::string> WriteAnimationFile(DecompileContext& context, AnimationWriteState& state,
                                              int animation);

// The bind pose file (written on first use) as the QC names it, without ".smd": the idle of a
// model without sequences, and what stands in for an animation whose file cannot be written, so
// that the QC still compiles. Empty when it cannot be written either.
std::string BindPoseReference(DecompileContext& context, AnimationWriteState& state);

// Writes the files and "$animation" lines of every cell of the sequence's table (columns outer)
// that no earlier sequence wrote; returns the job's delta reference name (empty while no delta
// animation has been met).
std::string WriteSequenceAnimations(DecompileContext& context, AnimationWriteState& state,
                                    TextWriter& qc, int sequence);

// The animations no sequence names (the compiler keeps them, and models refer to them from
// other places): each gets its file and an "$animation" line under its stored name.
void WriteRemainingAnimations(DecompileContext& context, AnimationWriteState& state,
                              TextWriter& qc);

// The name the QC uses for an animation: its file as written for an inline ("@") animation, its
// own name for one with an "$animation" line; "" for one whose file is not written.
std::string AnimationReference(const DecompileContext& context, const AnimationWriteState& state,
                               int animation);

}  // namespace kw
