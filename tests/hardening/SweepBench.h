// One scratch folder for a hostile-input sweep: the model's files lie in in/, the job writes into
// out/, and every variant (one companion file replaced by a damaged image) is decompiled through
// the decompile job and then checked: nothing written outside out/, the input files untouched,
// output bounded by what the input can back and within the job's own output budget, no two
// records' output in one file (a name the log's "Creating" lines repeat is the very same name;
// different names differ whatever their letter case; one file in the folder per name), no "nan" or
// "inf" in a mesh or animation file, a QC that passes DecompiledQcProblems (its words whole, every
// file it names written in the output folder itself, nothing to compile outside it), and a clear
// message wherever the model is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostileCorpus.h"
#include "decompiler/job/DecompileJob.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw::test {

struct VariantOutcome {
  DecompileJobResult result;
  std::vector<RecordedPrompt> prompts;
  uint64_t outputBytes = 0;
  int outputFiles = 0;
  double seconds = 0;
  std::vector<std::string> problems;  // every property that did not hold
  // Files the QC names that are not in the folder (CheckDecompiledQc's `missing`).
  std::vector<std::string> missingFiles;
};

// Output a job may write for a model of the given input size: generous for the animation files
// (a model's frames expand into text), but never gigabytes from a small file.
uint64_t OutputLimit(uint64_t inputBytes);

class SweepBench {
 public:
  explicit SweepBench(const CorpusModel& model);

  // Decompiles the model with model.files[fileIndex] replaced by `bytes`; the original file is
  // put back afterwards.
  VariantOutcome Run(size_t fileIndex, const std::vector<uint8_t>& bytes, int options = 0);

  const CorpusModel& model() const { return model_; }

 private:
  void WriteInput(const CorpusFile& file, const std::vector<uint8_t>& bytes) const;
  void CheckFolders(size_t fileIndex, uint64_t damagedSize, VariantOutcome& outcome) const;
  void CheckOutput(uint64_t inputBytes, VariantOutcome& outcome) const;
  void CheckCreatedFiles(const std::string& log, VariantOutcome& outcome) const;
  static void CheckMessages(VariantOutcome& outcome);

  const CorpusModel& model_;
  TempDir root_;
  std::string in_, out_;
};

// Lengths to cut a file of `size` bytes at: every length up to `everyUpTo`, then `spread` more
// spread over the rest (both ends included).
std::vector<size_t> CutLengths(size_t size, size_t everyUpTo, size_t spread);

// Offsets to flip a byte at: every offset up to `everyUpTo`, then `spread` more chosen by a fixed
// pseudo-random sequence over the rest.
std::vector<size_t> FlipOffsets(size_t size, size_t everyUpTo, size_t spread, uint32_t seed);

// The image with the byte at `offset` changed (the change cycles through a few masks, so that
// both small and sign-changing damage occur).
std::vector<uint8_t> Flipped(const std::vector<uint8_t>& bytes, size_t offset);

}  // namespace kw::test
