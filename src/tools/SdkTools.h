// Where the SDK's tools are found: the folder named by the "SDKDirectory" setting, a forward
// slash and the tool's file name, every backslash turned into a forward slash. A missing tool is
// reported with the caller's title before anything runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/ToolCommand.h"

namespace kw {

class Prompts;
class SettingsStore;
class Shell;

inline constexpr std::string_view kStudiomdlTool = "studiomdl.exe";
inline constexpr std::string_view kVtexTool = "vtex.exe";
inline constexpr std::string_view kVtf2TgaTool = "vtf2tga.exe";
inline constexpr std::string_view kModelViewerTool = "hlmv.exe";

// sdkDirectory + "/" + toolName, backslashes turned into forward slashes ("/studiomdl.exe" for an
// empty folder).
std::string SdkToolPath(std::string_view sdkDirectory, std::string_view toolName);

// "Command %s not found.\r\nPlease set correct HL2 SDK path using configure button".
std::string ToolNotFoundMessage(std::string_view toolPath);

// Reads "SDKDirectory", builds the tool's path and checks that it exists. When it does, returns a
// command started with that path (and the "WindowsLauncher" setting); the caller adds the
// arguments. When not, shows the "not found" message with the caller's title ("STUDIOMDL ERROR",
// "VTEX ERROR", "VTF2TGA ERROR") and an error icon, and returns nothing.
std::optional<ToolCommand> FindSdkTool(const SettingsStore& settings, Prompts& prompts,
                                       std::string_view toolName, std::string_view errorTitle);

// FindSdkTool in two steps, for a job that reads the settings on the window's thread and checks
// the tool on its worker: the command from the settings (not checked), then the check with its
// message.
ToolCommand LocateSdkTool(const SettingsStore& settings, std::string_view toolName);
bool CheckSdkTool(const ToolCommand& command, Prompts& prompts, std::string_view errorTitle);

// Starts hlmv.exe on the model, detached, through the shell: "-game <game>
// <game>/models/<modelFile>". The message on failure is "Error starting " and the program path as
// the settings give it (SDK folder + "\\hlmv.exe"), under appTitle; the file actually started
// uses a forward slash, the separator of the file system here. Returns whether it started.
bool StartModelViewer(const SettingsStore& settings, Shell& shell, Prompts& prompts,
                      std::string_view modelFile, std::string_view appTitle);

}  // namespace kw
