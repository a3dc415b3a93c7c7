// ModelPageContext: what the model compile pages work on, by reference: the ports, the shared
// model options and the model project with its item lists and project document. The application
// owns every object for the whole run and builds this bundle for the Model Compile tab only; no
// other page sees the model state.
#pragma once

namespace kw {

class SettingsStore;
class Prompts;
class Shell;
struct ModelOptions;
struct ModelProject;
class ModelItemLists;
class IniDocument;

struct ModelPageContext {
  SettingsStore& settings;
  Prompts& prompts;
  Shell& shell;
  ModelOptions& modelOptions;
  ModelProject& project;
  ModelItemLists& itemLists;
  IniDocument& projectDocument;
};

}  // namespace kw
