// DecompileContext: what the writers of one decompile job share, passed by reference down them;
// there are no globals, so two jobs never share state. Its parts say who owns what:
// - what the job reads (the loaded model, the options, the stop question): fixed before the first
//   writer runs, read by any thread;
// - what the job changes as it writes (names, budget, log, outcome): the job's DecompileOutput;
// - the threads it writes on: the job's JobThreads, made before the first writer;
// - the writers' own state for this job (which animations are written, the delta reference):
//   held here, changed on the job's thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/output/DecompileOutput.h"

namespace kw {

struct LoadedModel;
class AnimationFilesAhead;
class AnimationPlan;
class JobThreads;
struct Pose;

// Job option bits.
inline constexpr int kDecompileNoWeights = 1;      // "Dump Old Unweighted SMD's"
inline constexpr int kDecompileKeepRotations = 2;  // "Do not fix rotations on animations"
// "Write exact frames and texture coordinates": frame k at time k and v as 1 - v, so that the
// compiler rebuilds animations of the same length and the same texture coordinates.
inline constexpr int kDecompileExactFrames = 4;

struct DecompileContext {
  DecompileContext(const LoadedModel& loaded, std::string modelPath, int optionBits,
                   DecompileOutput& jobOutput, const JobThreads& jobThreads,
                   const std::function<bool()>* stop = nullptr)
      : model(loaded),
        mdlPath(std::move(modelPath)),
        options(optionBits),
        output(jobOutput),
        threads(jobThreads),
        stopRequested(stop) {}
  DecompileContext(const DecompileContext&) = delete;
  DecompileContext& operator=(const DecompileContext&) = delete;

  // What the job reads.
  const LoadedModel& model;
  const std::string mdlPath;
  const int options;
  // What the job changes, and the threads it writes on: the job's own, made before this.
  DecompileOutput& output;
  const JobThreads& threads;

  // The job's stop question, the caller's own function asked where it stands (none: never):
  // true when the job is to stop. Asked between the job's steps and before each animation file
  // (the rest is skipped).
  bool StopRequested() const { return stopRequested && *stopRequested && (*stopRequested)(); }

  // Per-job state of the animation export: the delta reference written so far.
  std::string deltaReferenceName;
  bool deltaReferenceWritten = false;
  // Frame 0 of the animation the deltas are subtracted from, where that is one of the model's
  // own that does not start in the bind pose; none: the bind pose.
  std::shared_ptr<const Pose> deltaBasePose;
  // Animations whose file (and "$animation" line) is written, by the position of their record
  // (an index outside the table reads animation 0, so many cells can name one record): the
  // name the QC uses for each. A sequence naming one again refers to it, and its file is
  // neither decoded nor written again; the compiler refuses a second "$animation" of a name.
  std::map<int64_t, std::string> animationReferences;
  // What each later meeting of an animation logs, by the position of its record: the
  // "Creating" line of its file (or the line saying it could not be opened) again.
  std::map<int64_t, std::string> animationMeetingLines;
  // The "$texturegroup" is written (before the meshes, where the material order needs it).
  bool skinFamiliesWritten = false;
  // The bind pose file as the QC names it, once written (see BindPoseReference).
  std::optional<std::string> bindPoseReference;
  // The one walk of the animation export, from the first sequence to the last animation: each
  // sequence's cells and the files' names (see AnimationPlan).
  std::shared_ptr<const AnimationPlan> animationPlan;
  // The animation files written ahead by helpers, from the first sequence to the last
  // animation; none when each is written as it is met.
  std::shared_ptr<AnimationFilesAhead> animationsAhead;

  // The writers report through these; the output keeps the counts.
  void AppendLog(std::string_view text) { output.AppendLog(text); }
  void ReportProblem(std::string_view reason) { output.SkipRecord(reason); }
  void SkipRecord(std::string_view reason) { output.SkipRecord(reason); }
  void FileNotWritten(std::string_view reason) { output.FileNotWritten(reason); }
  void Note(std::string_view text) { output.Note(text); }
  // One log line per name of the model changed to what the text files can hold since the last
  // call: "Name "<stored>" is written as "<written>"", unprintable bytes as \xNN.
  void LogNameChanges();

 private:
  const std::function<bool()>* stopRequested;
};

}  // namespace kw
