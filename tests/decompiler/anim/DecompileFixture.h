// A decompile job's context over a model built by the test model writer: the model files go
// into a scratch folder, the job's output into its "out" sub-folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "decompiler/DecompileContext.h"
#include "decompiler/JobLog.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFiles.h"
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
    context_ = std::make_unique<DecompileContext>(
        DecompileContext{*model_, mdlPath, OutputDirectory(), options, log_});
  }

  bool ok() const { return context_ != nullptr; }
  DecompileContext& context() { return *context_; }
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
  std::unique_ptr<DecompileContext> context_;
};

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
