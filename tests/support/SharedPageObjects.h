// The objects the application owns for the whole run, held by one test: derive a page test's
// world from it and pass a page what it uses (`settings`, `prompts`, ...; `modelContext` for the
// model compile pages, `context` for the main window).
#pragma once

#include "app/AppObjects.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingShell.h"
#include "uikit/ToolOutputRelay.h"

namespace kw::test {

struct SharedPageObjects {
  MemorySettingsStore settings;
  RecordingPrompts prompts;
  RecordingShell shell;
  ModelOptions modelOptions;
  ModelProject project;
  ModelItemLists itemLists;
  IniDocument document;
  ToolOutputRelay toolOutput;
  AppObjects context{settings, prompts,   shell,    modelOptions,
                     project,  itemLists, document, toolOutput};
  ModelPageContext modelContext = context.ModelPages();
};

}  // namespace kw::test
