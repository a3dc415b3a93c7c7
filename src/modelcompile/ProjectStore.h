// Moving a model project between the page fields, the settings, the IniDocument and a project
// file (.sc): StoreProject, ApplyProject and the load and save of a whole file.
#pragma once

#include <string>

namespace kw {

class IniDocument;
class ModelItemLists;
class Prompts;
class SettingsStore;
struct ModelOptions;
struct ModelProject;

// Empties the document and fills it with exactly the current project; writes the page fields and
// the options (all but scale and mass) to the settings.
void StoreProject(const ModelProject& project, const ModelOptions& options,
                  const ModelItemLists& lists, SettingsStore& settings, IniDocument& document);

// Fills the page fields (all but materialDirectory and configFile), the options and the lists from
// the document, replacing every list. Lookups add absent key paths to the document.
void ApplyProject(IniDocument& document, ModelProject& project, ModelOptions& options,
                  ModelItemLists& lists);

// The Save button after its dialog: StoreProject, then the document is written to path (replaced
// only once fully written) and configFile becomes path. The settings keep the previous
// "Config File" until the next store. A file that cannot be written is reported through prompts
// ("Unable to write project file %s", title "Error"); configFile is then unchanged.
bool SaveProjectFile(const std::string& path, ModelProject& project, const ModelOptions& options,
                     const ModelItemLists& lists, SettingsStore& settings, IniDocument& document,
                     Prompts& prompts);

// The Load button after its dialog: reads path into an emptied document and applies it;
// configFile becomes path. A file that cannot be read is reported through prompts
// ("Unable to read project file %s", title "Error") and the project, the lists and the document
// stay as they were.
bool LoadProjectFile(const std::string& path, ModelProject& project, ModelOptions& options,
                     ModelItemLists& lists, IniDocument& document, Prompts& prompts);

}  // namespace kw
