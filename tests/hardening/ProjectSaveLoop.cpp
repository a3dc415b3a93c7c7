// Test-only program for the kill tests: saves a large model project again and again.
//   project_save_loop reference A.sc B.sc   writes the two versions of the project once and ends
//   project_save_loop loop FILE.sc          saves version B, A, B, ... over FILE.sc until killed
// The two versions differ all through the file, so a half-written save cannot pass for either.
#include <cstdio>
#include <string>

#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "support/RecordingPrompts.h"

namespace {

constexpr int kSequences = 3000;

void FillProject(char version, kw::ModelProject& project, kw::ModelItemLists& lists) {
  const std::string tag(1, version);
  project.modelFile = "hardening/big_" + tag + ".mdl";
  project.referenceSmd = "reference_" + tag + ".smd";
  lists.ClearAll();
  for (int i = 0; i < kSequences; ++i) {
    kw::SequenceItem item;
    item.name = "seq" + std::to_string(i) + tag;
    item.smdFile = "anims/" + item.name + ".smd";
    item.fps = version == 'A' ? 30 : 24;
    item.commands = {"{ event " + tag + " }"};
    item.events = {{"AE_" + tag, std::to_string(i % 40), "opt" + tag}};
    lists.sequences.Append(std::move(item));
  }
  for (int i = 0; i < 200; ++i) lists.skins.Append("skin" + std::to_string(i) + tag);
}

bool Save(char version, const std::string& path) {
  kw::ModelProject project;
  kw::ModelOptions options;
  kw::ModelItemLists lists;
  kw::MemorySettingsStore settings;
  kw::IniDocument document;
  kw::test::RecordingPrompts prompts;
  FillProject(version, project, lists);
  return kw::SaveProjectFile(path, project, options, lists, settings, document, prompts);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "reference" && argc == 4) return Save('A', argv[2]) && Save('B', argv[3]) ? 0 : 1;
  if (mode == "loop" && argc == 3) {
    for (long n = 0;; ++n)
      if (!Save(n % 2 ? 'A' : 'B', argv[2])) return 1;
  }
  std::fprintf(stderr, "usage: project_save_loop reference A.sc B.sc | loop FILE.sc\n");
  return 2;
}
