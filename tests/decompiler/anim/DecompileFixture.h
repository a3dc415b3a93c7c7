// A decompile job's context over a model built by the test model writer: the model files go
// into a scratch folder, the job's output into its "out" sub-folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/output/DecompileOutput.h"
#include "decompiler/output/JobLog.h"
#include "decompiler/output/OutputBudget.h"
#include "decompiler/qc/DecompiledQc.h"
#include "decompiler/qc/QcWriteState.h"
#include "decompiler/work/JobThreads.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {

class DecompileFixture {
 public:
  explicit DecompileFixture(const ModelDescription& description, int options = 0)
      : DecompileFixture(description, nullptr, options) {}
  // The same with the .mdl image changed by `damage` before it is written (damaged-file cases).
  DecompileFixture(const ModelDescription& description, void (*damage)(std::vector<uint8_t>& mdl),
                   int options = 0) {
    ModelFileSet files = BuildModelFiles(description);
    if (damage) damage(files.mdl);
    const std::string mdlPath = WriteModelFiles(files, dir_.str(), "model", description);
    std::filesystem::create_directories(OutputDirectory());
    Result<LoadedModel> loaded = LoadModel(mdlPath);
    if (!loaded) {
      ADD_FAILURE() << "the test model does not load: " << loaded.error();
      return;
    }
    model_ = std::make_unique<LoadedModel>(std::move(*loaded));
    output_ = std::make_unique<DecompileOutput>(
        OutputDirectory(), OutputBudgetOf(*model_, mdlPath, OutputBudgetRule{}), log_);
    SetThreads(0);  // as the job has them by default
    context_ = std::make_unique<DecompileContext>(*model_, mdlPath, options, *output_, threads_);
  }

  bool ok() const { return context_ != nullptr; }
  DecompileContext& context() { return *context_; }
  // The QC writers' state of the job, and its animation part.
  QcWriteState& qcState() { return qcState_; }
  AnimationWriteState& animations() { return qcState_.animations; }
  const DecompileOutcome& Outcome() const { return output_->Outcome(); }
  // The job's threads as a job asked for `threads` (its --jobs) would have them.
  void SetThreads(unsigned threads) {
    threads_ = JobThreads(JobHelperThreads(threads, InputBytesOf(*model_, std::string())), nullptr);
  }
  const LoadedModel& model() const { return *model_; }
  std::string OutputDirectory() const { return dir_.File("out"); }
  std::string Output(const std::string& name) const {
    return ReadFile((std::filesystem::path(OutputDirectory()) / name).string());
  }
  bool OutputExists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(OutputDirectory()) / name);
  }
  std::string Log() const { return log_.Snapshot(); }

 private:
  TempDir dir_;
  JobLog log_;
  std::unique_ptr<LoadedModel> model_;
  std::unique_ptr<DecompileOutput> output_;
  JobThreads threads_;  // before the context: what the context starts on them ends first
  std::unique_ptr<DecompileContext> context_;
  QcWriteState qcState_;  // after the threads: the files it writes ahead end first
};

// The whole QC the fixture's model decompiles to.
inline std::string WrittenQc(DecompileFixture& f) {
  std::string text;
  TextWriter qc(&text);
  WriteDecompiledQc(f.context(), f.qcState(), qc);
  return text;
}

// Turns "\n" into "\r\n", so expected texts read as written.
inline std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace kw::test
