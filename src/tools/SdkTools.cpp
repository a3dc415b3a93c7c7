// SDK tool locations, the "not found" check and the detached model viewer.
#include "tools/SdkTools.h"

#include "common/Format.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "tools/ToolRunner.h"

namespace kw {

std::string SdkToolPath(std::string_view sdkDirectory, std::string_view toolName) {
  std::string path(sdkDirectory);
  path.append("/").append(toolName);
  return ToForwardSlashes(path);
}

std::string ToolNotFoundMessage(std::string_view toolPath) {
  // "%.*s" takes the length along with the pointer, since a string_view need not end in a zero
  // byte.
  return StrPrintf(
      "Command %.*s not found.\r\nPlease set correct HL2 SDK path using configure button",
      static_cast<int>(toolPath.size()), toolPath.data());
}

ToolCommand LocateSdkTool(const SettingsStore& settings, std::string_view toolName) {
  std::string sdk = settings.Get(settings::kSdkDirectory);
  ToolCommand command(SdkToolPath(sdk, toolName));
  command.SetWindowsLauncher(settings.Get(settings::kWindowsLauncher));
  command.SetTimeLimitMs(int64_t{settings.Get(settings::kToolTimeLimit)} * 1000);
  return command;
}

// Needs only the command, not the settings, so a job's worker can call it; prompts must then be
// one that accepts calls from that thread, as the job's own does.
bool CheckSdkTool(const ToolCommand& command, Prompts& prompts, std::string_view errorTitle) {
  if (ToolRunner::FileExists(command.program())) return true;
  prompts.Tell(ToolNotFoundMessage(command.program()), errorTitle, PromptIcon::Error);
  return false;
}

std::optional<ToolCommand> FindSdkTool(const SettingsStore& settings, Prompts& prompts,
                                       std::string_view toolName, std::string_view errorTitle) {
  ToolCommand command = LocateSdkTool(settings, toolName);
  if (!CheckSdkTool(command, prompts, errorTitle)) return std::nullopt;
  return command;
}

bool StartModelViewer(const SettingsStore& settings, Shell& shell, Prompts& prompts,
                      std::string_view modelFile, std::string_view appTitle) {
  std::string sdk = settings.Get(settings::kSdkDirectory);
  std::string game = settings.Get(settings::kGameDirectory);
  std::string shownPath = sdk + "\\" + std::string(kModelViewerTool);
  std::string program = sdk + "/" + std::string(kModelViewerTool);
  std::string modelPath = game + "/models/" + std::string(modelFile);
  if (shell.StartDetached(program, {"-game", game, modelPath})) return true;
  prompts.Tell("Error starting " + shownPath, appTitle, PromptIcon::None);
  return false;
}

}  // namespace kw
