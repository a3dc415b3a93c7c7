// A model project on the command line (qc, compile): everything the window would own for a model
// compile, for one run.
#pragma once

#include <memory>
#include <string>

#include "app/cli/ConsolePrompts.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/QcGenerator.h"

namespace kw::cli {

class ParsedArgs;

struct ModelProjectSession {
  std::unique_ptr<SettingsStore> settings;
  ConsolePrompts prompts;
  ModelOptions options;
  ModelProject project;
  ModelItemLists lists;
  IniDocument document;

  ModelCompileContext Context() { return {project, options, lists, *settings, document, prompts}; }
};

// Starts as the window does (options and page fields from the command's settings, the material
// directory from "Materials DIR"), then loads the project file (the command's operand) as the
// Load button does. False when the file cannot be read (the message is on stderr).
bool OpenModelProject(const ParsedArgs& args, ModelProjectSession& session);

}  // namespace kw::cli
