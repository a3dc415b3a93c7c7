// The window module (kilnworks-window): the main window and the image sub-commands, with Qt
// Widgets, Qt Svg and FreeImage. The program loads it only when one of them is asked for, so
// that every other sub-command starts without loading those libraries.
#pragma once

#include <string>
#include <vector>

namespace kw {

// The module's two entry points, exported under these names.
inline constexpr const char* kWindowEntryName = "KilnworksRunWindow";    // int (int, char**)
inline constexpr const char* kCommandEntryName = "KilnworksRunCommand";  // int (int, char**)

// Runs the window with the program's own arguments; returns the exit code. When the module
// cannot be loaded, says why on stderr and returns 1.
int RunWindowInModule(int argc, char** argv);

// Runs a sub-command in the module, inside the application object the program has made.
int RunCommandInModule(const std::string& name, const std::vector<std::string>& args);

}  // namespace kw
