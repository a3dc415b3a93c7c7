// DecompileContext: what the writers of one decompile job share, passed by reference down them;
// there are no globals, so two jobs never share state. Its parts say who owns what:
// - what the job reads (the loaded model, the options, the stop question): fixed before the first
//   writer runs, read by any thread;
// - what the job changes as it writes (names, budget, log, outcome): the job's DecompileOutput;
// - the threads it writes on: the job's JobThreads, made before the first writer.
// What the QC's writers keep from one part of the QC to the next (which animations are written,
// the delta reference) is not here: it is the job's qc/QcWriteState, handed to those writers
// only and changed on the job's thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/output/DecompileOutput.h"

namespace kw {

struct LoadedModel;
class JobThreads;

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
