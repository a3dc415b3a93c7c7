// DecompileContext: everything one decompile job shares between its writers — the loaded model,
// the output folder, the option bits, the log, and the state that lives for one job only. Passed
// by reference down the writers; there are no globals, so two jobs never share state.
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
#include "decompiler/JobLog.h"
#include "decompiler/job/DecompileOutcome.h"
#include "decompiler/job/OutputNames.h"

namespace kw {

struct LoadedModel;
class WorkerPool;
class AnimationFilesAhead;
struct Pose;
class ThreadShare;

// Job option bits.
inline constexpr int kDecompileNoWeights = 1;      // "Dump Old Unweighted SMD's"
inline constexpr int kDecompileKeepRotations = 2;  // "Do not fix rotations on animations"
// "Write exact frames and texture coordinates": frame k at time k and v as 1 - v, so that the
// compiler rebuilds animations of the same length and the same texture coordinates.
inline constexpr int kDecompileExactFrames = 4;

struct DecompileContext {
  const LoadedModel& model;
  std::string mdlPath;
  std::string outputDirectory;
  int options = 0;
  JobLog& log;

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
  // The threads the job's files are written on, shared with the other models of a batch; made
  // on first use for a job alone. Declared before what submits to it, so it ends after them.
  mutable std::shared_ptr<ThreadShare> threadShare;
  // The animation files written ahead by helpers, from the first sequence to the last
  // animation; none when each is written as it is met.
  std::shared_ptr<AnimationFilesAhead> animationsAhead;
  // The one table every output file of the job (and every "$animation" name) takes its name
  // from, so that no two records share a file.
  OutputNames names;
  // The bytes all files of the job may hold together (the QC included); a writer that would
  // pass it fails. Set by the job; made with the default rule on first use when it is not.
  mutable std::shared_ptr<ByteBudget> outputBudget;
  ByteBudget& Budget() const;
  // Threads that share out the frames of the animation files; made on first use, ended with
  // the job.
  std::shared_ptr<WorkerPool> workerPool;
  // Threads the pool may use, the job's own included (0: one per core of the process's
  // affinity mask, at most 8; one for a small model).
  unsigned threads = 0;

  // What the job ran into, by kind: records skipped and files not written fail the job (it
  // still writes what it can); notes never do.
  DecompileOutcome outcome;
  // The failures so far: records skipped and files not written.
  int problemsReported = 0;

  // Asked before each animation file: true when the job is to stop (the rest is skipped).
  std::function<bool()> stopRequested;
  bool StopRequested() const { return stopRequested && stopRequested(); }

  void AppendLog(std::string_view text) { log.AppendLog(text); }
  // One log line per name of the model changed to what the text files can hold since the last
  // call: "Name "<stored>" is written as "<written>"", unprintable bytes as \xNN.
  void LogNameChanges();
  // A record the files state but that cannot be read: the reason goes to the log on a line of
  // its own, and the job fails.
  void ReportProblem(std::string_view reason) { SkipRecord(reason); }
  void SkipRecord(std::string_view reason) {
    ++outcome.skippedRecords;
    ++problemsReported;
    log.AppendLog(std::string(reason) + "\r\n");
  }
  // A file that could not be created, written or closed: logged, and the job fails.
  void FileNotWritten(std::string_view reason) {
    ++outcome.filesNotWritten;
    ++problemsReported;
    log.AppendLog(std::string(reason) + "\r\n");
  }
  // A decision of the writer (something left out on purpose, or written in another form):
  // logged and counted, never a failure.
  void Note(std::string_view text) {
    ++outcome.notes;
    log.AppendLog(std::string(text) + "\r\n");
  }

  // Creates a file inside the output folder under a name the table gave out: the name is made
  // relative and cannot leave the folder; a name with a folder part is refused. The file shares
  // the job's output budget. Returns the writer and, through nameAsWritten, the relative name
  // the QC should use.
  Result<std::unique_ptr<TextWriter>> CreateOutputFile(std::string_view nameFromModel,
                                                       std::string* nameAsWritten = nullptr) const;
  // The same for a "folder/name" the table gave out by FileInFolderFor: the one folder is made
  // inside the output folder, and one already there is used only when it is a folder itself,
  // not a link.
  Result<std::unique_ptr<TextWriter>> CreateOutputFileInFolder(
      std::string_view folderAndName) const;
};

}  // namespace kw
