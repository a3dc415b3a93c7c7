// A batch decompile: every model of a BatchInputs into a folder of its own, several models side
// by side, largest first. The thread count is the batch's whole: the models and the files each
// writes ahead are tasks of one set of that many threads (a model's files taken before the next
// model); a small model gets no helpers. A model that fails never stops the others.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "decompiler/batch/BatchInputs.h"

namespace kw {

enum class BatchVerdict { Decompiled, Failed, Skipped, Stopped };

struct BatchOutcome {
  BatchVerdict verdict = BatchVerdict::Stopped;
  std::string reason;  // why it failed or was stopped; empty otherwise
  double seconds = 0;
  int64_t files = 0;  // in its folder once it ended
  int64_t bytes = 0;
};

struct BatchOptions {
  std::string outputFolder;
  int jobOptions = 0;    // kDecompileNoWeights | ...
  unsigned threads = 0;  // the batch's whole (0: the cores the process may run on)
  // Leave a model whose folder already holds a complete output (its QC, which is written last,
  // and no half-written file).
  bool skipExisting = false;
  std::function<bool()> stopRequested;  // asked between models and inside each
};

// Called as each model ends, one call at a time: its index in `models`, its outcome, and how
// many have ended so far.
using BatchProgress = std::function<void(size_t model, const BatchOutcome&, size_t ended)>;

// The outcomes in the order of `models`.
std::vector<BatchOutcome> RunBatch(const std::vector<BatchModel>& models,
                                   const BatchOptions& options, const BatchProgress& progress);

// "decompiled", "FAILED", "skipped", "stopped".
const char* VerdictWord(BatchVerdict verdict);

// True when the folder holds the QC and no temporary file a stopped run left.
bool HoldsCompleteOutput(const std::string& folder);

}  // namespace kw
