// The objects the application owns for the whole run and hands to every page, held by one test:
// derive a page test's world from it and pass `context` to the page.
#pragma once

#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingShell.h"
#include "uikit/PageContext.h"

namespace kw::test {

struct SharedPageObjects {
  MemorySettingsStore settings;
  RecordingPrompts prompts;
  RecordingShell shell;
  ModelOptions modelOptions;
  ModelProject project;
  ModelItemLists itemLists;
  IniDocument document;
  PageContext context{settings, prompts, shell, modelOptions, project, itemLists, document};
};

}  // namespace kw::test
