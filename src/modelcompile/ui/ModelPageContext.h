// ModelPageContext: what the model compile pages work on, by reference: the ports, the shared
// model options, the model project with its item lists and project document, and the tool output
// relay that the compile pages claim for their output texts. The application
// owns every object for the whole run and builds this bundle for the Model Compile tab only; no
// other page sees the model state.
#pragma once

#include <string>

namespace kw {

class SettingsStore;
class Prompts;
class Shell;
struct ModelOptions;
struct ModelProject;
class ModelItemLists;
class IniDocument;
class ToolOutputRelay;

struct ModelPageContext {
  SettingsStore& settings;
  Prompts& prompts;
  Shell& shell;
  ModelOptions& modelOptions;
  ModelProject& project;
  ModelItemLists& itemLists;
  IniDocument& projectDocument;
  ToolOutputRelay& toolOutput;
  // Where the whole project (fields, options and every list) is kept from one run to the next;
  // empty: nowhere, and the page starts from the fields the settings remember.
  std::string sessionFile{};
};

}  // namespace kw
