// AppObjects: the objects that live for the whole run, owned by the application's start-up and
// handed to the main window, which gives each page only what it uses (see MainWindowPages.cpp).
// Nothing is reached through globals.
#pragma once

#include "modelcompile/ui/ModelPageContext.h"
#include "uikit/ToolOutputRelay.h"

namespace kw {

struct AppObjects {
  SettingsStore& settings;
  Prompts& prompts;
  Shell& shell;
  ModelOptions& modelOptions;
  ModelProject& project;
  ModelItemLists& itemLists;
  IniDocument& projectDocument;
  ToolOutputRelay& toolOutput;
  std::string sessionFile{};  // the model project kept between runs (ModelPageContext)

  // The model compile pages' share of it.
  ModelPageContext ModelPages() const {
    return {settings,  prompts,         shell,      modelOptions, project,
            itemLists, projectDocument, toolOutput, sessionFile};
  }
};

}  // namespace kw
