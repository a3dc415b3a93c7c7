// Fuzz target: a project file (.sc) from a stranger. IniDocument::Load reads it from a scratch
// folder, ApplyProject turns it into the page fields, options and lists, and GenerateQc writes the
// QC next to a reference SMD kept inside the scratch folder. Besides crashes it checks that saving
// the document and loading it again gives the same entries.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "common/Prompts.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "modelcompile/QcGenerator.h"

namespace {

using kw::fuzz::Require;

class SilentPrompts : public kw::Prompts {
 public:
  kw::PromptAnswer Show(std::string_view, std::string_view, kw::PromptIcon,
                        kw::PromptButtons buttons) override {
    return buttons == kw::PromptButtons::YesNo ? kw::PromptAnswer::Yes : kw::PromptAnswer::Ok;
  }
};

// A full project through the code that writes project files, as the seed of the corpus.
std::string SampleProject(bool withLists) {
  kw::ModelProject project;
  project.modelFile = "props/crate.mdl";
  project.modelType = kw::ModelType::PropPhysics;
  project.referenceSmd = "C:\\m\\crate.smd";
  project.collisionFile = "C:\\m\\crate_phys.smd";
  kw::ModelOptions options;
  kw::ModelItemLists lists;
  if (withLists) {
    kw::SequenceItem idle;
    idle.name = "idle";
    idle.smdFile = "C:\\m\\idle.smd";
    idle.loop = true;
    idle.activity = "ACT_IDLE";
    idle.commands = {"rotate 90", "{ event 1 }"};
    idle.events.push_back({"AE_CL_PLAYSOUND", "3", "Crate.Open"});
    lists.sequences.Append(idle);
    lists.attachments.Append({"lid", "Bone01", "1 2 3", "0 90 0"});
    lists.gibs.Append({"props/gib1.mdl", "50", "3"});
    lists.lods.Append({"C:\\m\\crate_lod1.smd", "20"});
    lists.skins.Append("crate_red");
    lists.extraCommands.Append("$origin 0 0 10");
  }
  kw::MemorySettingsStore settings;
  kw::IniDocument document;
  kw::StoreProject(project, options, lists, settings, document);
  return document.SaveText();
}

int WriteSeeds(const std::string& folder) {
  kw::fuzz::WriteSeed(folder, "full.sc", SampleProject(true));
  kw::fuzz::WriteSeed(folder, "bare.sc", SampleProject(false));
  std::string lf = SampleProject(true);
  std::string lfOnly;
  for (char c : lf)
    if (c != '\r') lfOnly.push_back(c);
  kw::fuzz::WriteSeed(folder, "lf.sc", lfOnly);
  return 3;
}

// The reference SMD decides where the QC is written: keep it inside the scratch folder.
void KeepReferenceInScratch(kw::ModelProject& project) {
  if (project.referenceSmd.empty()) return;  // the refusal path stays reachable
  project.referenceSmd = kw::fuzz::ScratchFolder() + "/ref.smd";
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& scratch = kw::fuzz::ScratchFolder();
  const std::string projectPath = scratch + "/project.sc";
  kw::fuzz::WriteSeed(scratch, "project.sc",
                      std::string_view(reinterpret_cast<const char*>(data), size));

  kw::IniDocument document;
  Require(document.Load(projectPath).ok(), "a written project file loads");
  kw::IniDocument again;
  again.LoadText(document.SaveText());
  Require(again.Entries() == document.Entries(), "a saved document loads back the same");

  kw::ModelProject project;
  kw::ModelOptions options;
  kw::ModelItemLists lists;
  kw::ApplyProject(document, project, options, lists);
  KeepReferenceInScratch(project);

  kw::MemorySettingsStore settings;
  SilentPrompts prompts;
  kw::ModelCompileContext context{project, options, lists, settings, document, prompts};
  std::string qcPath;
  if (kw::GenerateQc(context, qcPath))
    Require(qcPath == scratch + "/ref.qc", "the QC is written beside the reference");

  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    Require(name == "project.sc" || name == "ref.qc", "nothing else is written");
  }
  return 0;
}
