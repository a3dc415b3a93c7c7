// What the qc, compile and compile-qc sub-commands share: their options, the person's settings
// with the directories given on the command line laid over them, and printing a window's text.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/ConsolePrompts.h"
#include "app/cli/TerminalText.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/QcGenerator.h"

namespace kw::cli {

struct ModelCompileArgs {
  std::string file;  // the project (.sc) or the QC file
  std::optional<std::string> sdkDirectory;
  std::optional<std::string> gameDirectory;
  std::optional<std::string> materialDirectory;
  std::optional<int32_t> timeLimitSeconds;  // --time-limit; 0 lets a tool run as long as it will
};

// A tool's time limit on the command line when neither --time-limit nor the "ToolTimeLimit"
// setting gives one: a script must not wait for ever on a tool that hangs, and an hour is far
// beyond any compile of a real model.
inline constexpr int32_t kCommandLineToolTimeLimitSeconds = 3600;

// Parses "FILE [--sdk DIR] [--game DIR] [--materials DIR] [--time-limit SECONDS]", accepting only
// the options named in allowed ("sdk", "game", "materials", "time-limit"). Prints what is wrong to
// stderr and returns nothing on a bad command line.
std::optional<ModelCompileArgs> ParseModelCompileArgs(const std::vector<std::string>& args,
                                                      const std::vector<std::string>& allowed,
                                                      const char* usage);

// Reads through to the person's settings, except for the keys given on the command line and
// those the run writes (the project fields, "QC File", ...), which stay in this run: a command
// line run never changes what the window opens with.
class OverriddenSettingsStore : public SettingsStore {
 public:
  explicit OverriddenSettingsStore(std::unique_ptr<SettingsStore> base) : base_(std::move(base)) {}
  void Override(std::string_view section, std::string_view key, std::string value);

  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue = {}) const override;
  int32_t GetProfileInt(std::string_view section, std::string_view key,
                        int32_t defaultValue) const override;
  void WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override;
  void WriteProfileInt(std::string_view section, std::string_view key, int32_t value) override;
  void BeginSave() override { base_->BeginSave(); }
  void EndSave() override { base_->EndSave(); }

 private:
  std::unique_ptr<SettingsStore> base_;
  std::map<std::pair<std::string, std::string>, std::string> overrides_;
  std::map<std::pair<std::string, std::string>, int32_t> intOverrides_;
};

// Reads "--time-limit"'s value: whole seconds, 0 or more; nothing (after a message on stderr) for
// anything else.
std::optional<int32_t> ParseTimeLimit(const std::string& text);

// The person's settings, as the window would use them, with the command line's directories on
// top ("SDKDirectory", "GameDirectory", "Materials DIR") and the tool time limit: --time-limit,
// else the setting, else kCommandLineToolTimeLimitSeconds.
std::unique_ptr<SettingsStore> OpenModelCompileSettings(const ModelCompileArgs& args);

// Everything the window would own for a model compile, for one command-line run.
struct ModelCompileSession {
  std::unique_ptr<SettingsStore> settings;
  ConsolePrompts prompts;
  ModelOptions options;
  ModelProject project;
  ModelItemLists lists;
  IniDocument document;

  ModelCompileContext Context() { return {project, options, lists, *settings, document, prompts}; }
};

// Starts as the window does (options and page fields from the settings, the material directory
// from "Materials DIR"), then loads the project file as the Load button does. False when the file
// cannot be read (the message is on stderr).
bool OpenModelProject(const ModelCompileArgs& args, ModelCompileSession& session);

// A window's text on a terminal, ended by a line end.
void PrintWindowText(std::string_view text);
// A piece of a log as it arrives, its carriage returns dropped; no line end is added.
void PrintLogPiece(std::string_view text, std::FILE* stream);

}  // namespace kw::cli
