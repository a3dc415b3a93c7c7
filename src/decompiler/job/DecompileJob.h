// RunDecompileJob: one whole decompile — load the model, write "hollowcast.qc", the meshes with
// their flexes, and the rest of the QC with the animations — run on a worker thread. Everything
// it reports goes to the job's log; its message boxes go through the Prompts port.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/JobControl.h"
#include "common/Prompts.h"
#include "decompiler/output/DecompileOutcome.h"
#include "decompiler/output/JobLog.h"
#include "decompiler/output/OutputBudget.h"

namespace kw {

class ModelFileSource;
class ThreadShare;
struct LoadedModel;

struct DecompileJobParams {
  std::string mdlPath;
  std::string outputDirectory;
  int options = 0;  // kDecompileNoWeights | kDecompileKeepRotations
  // Asked between the steps of the job and before each animation file, where they stand (the
  // job's writers ask this function itself); true ends the job there (the files written so far
  // stay).
  std::function<bool()> stopRequested;
  // Threads that write the job's files, the job's own included; 0 for one per core the process
  // may run on (at most 8; one for a small model), 1 for the job's thread alone.
  unsigned threads = 0;
  // How many bytes all the job's files may hold together, from the size of the model's files.
  OutputBudgetRule budget;
  // Where the model and its companions are read from (the disk's when null; mdlPath is then a
  // path of the disk, else one inside the source).
  std::shared_ptr<const ModelFileSource> files;
  // The threads the job's helpers run on, shared with other jobs (a batch's); null: the job
  // makes its own when it has helpers.
  std::shared_ptr<ThreadShare> share;
};

struct DecompileJobResult {
  bool completed = false;  // ran to "Completed Dumping Model!"
  bool stopped = false;    // ended early on a stop
  // What the job ran into: records skipped, files not written, missing meshes, notes.
  DecompileOutcome outcome;
  int problems = 0;          // records skipped and files not written (outcome.Failures())
  int64_t outputBudget = 0;  // the bytes the job's files could hold together (0: not loaded)
  int64_t outputBytes = 0;   // the bytes its writers wrote (also into files not kept)
  // Complete, and nothing the output should hold is missing; notes do not count.
  bool Succeeded() const { return completed && !outcome.Failed(); }
};

// The bytes all the job's files may hold together under `rule`: from the sizes of the model's
// files and of its collision model.
int64_t OutputBudgetOf(const LoadedModel& model, const std::string& mdlPath,
                       const OutputBudgetRule& rule);

// Files land inside params.outputDirectory; the process's current directory is not changed, so
// the job may run beside other threads of the program.
DecompileJobResult RunDecompileJob(const DecompileJobParams& params, JobLog& log, Prompts& prompts);

// The job as a job's work: the log goes to the job's log as it grows; the verdict is
// "Decompiled <model> into <folder>" (with the count of notes in the log), or why not (a refused
// model, damaged records skipped, files not written, missing meshes, a stop).
JobWork DecompileWork(DecompileJobParams params);

// The job's message texts.
inline constexpr const char* kQcName = "hollowcast.qc";
inline constexpr const char* kUnableToLoadModel = "Unable to load model";
inline constexpr const char* kCompletedDumpingModel = "\r\nCompleted Dumping Model!\r\n";

}  // namespace kw
