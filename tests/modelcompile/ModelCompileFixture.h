// A model compile set-up for the tests: every object a compile reads or writes, a scratch folder
// that is the current directory while the test runs (so Windows-style paths such as C:\m\crate.smd
// land inside it), and helpers to look at what was written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/QcGenerator.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw::test {

class ModelCompileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
  }
  void TearDown() override { std::filesystem::current_path(previousDirectory_); }

  // A folder (relative to the scratch folder) for the QC of a reference such as C:\m\crate.smd.
  void MakeFolder(const std::string& relative) { std::filesystem::create_directories(relative); }

  // The prop_dynamic of the worked example, before its sequence and options are changed.
  void UseWorkedExample() {
    MakeFolder("C:/m");
    project.modelFile = "props/crate.mdl";
    project.modelType = ModelType::PropDynamic;
    project.referenceSmd = "C:\\m\\crate.smd";
    project.materialDirectory = "props";
    project.useReferenceForCollision = true;
    options.surfaceProp = "wood";
    SequenceItem idle;
    idle.name = "idle";
    idle.smdFile = "C:\\m\\idle.smd";
    idle.loop = true;
    lists.sequences.Append(idle);
  }

  bool Generate() {
    ModelCompileContext context{project, options, lists, settings, document, prompts};
    return GenerateQc(context, qcPath);
  }

  std::string QcText() const { return ReadFile(QcPathFor(project.referenceSmd)); }

  TempDir temp;
  ModelProject project;
  ModelOptions options;
  ModelItemLists lists;
  MemorySettingsStore settings;
  IniDocument document;
  RecordingPrompts prompts;
  std::string qcPath;

 private:
  std::filesystem::path previousDirectory_;
};

// The built kilnworks program, from the test environment; empty when it is not set.
inline std::string KilnworksProgram() {
  const char* program = std::getenv("KW_KILNWORKS");
  return program ? std::string(program) : std::string();
}

// The text of a file from the first occurrence of `from` up to (not including) `to`, or to the end.
inline std::string Between(const std::string& text, const std::string& from,
                           const std::string& to) {
  size_t begin = text.find(from);
  if (begin == std::string::npos) return {};
  size_t end = to.empty() ? std::string::npos : text.find(to, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace kw::test
