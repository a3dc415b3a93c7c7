// The window and the image sub-commands. They need Qt Widgets, Qt Svg and FreeImage, so the
// program normally keeps them in the window module (kilnworks-window) and loads it only when one
// of them is asked for: every other sub-command starts without loading those libraries. The
// sanitizer build links them into the program instead (WindowLinkedIn.cpp): LeakSanitizer cannot
// scan the thread storage of a library loaded at run time.
#pragma once

#include <string>
#include <vector>

namespace kw {

// The module's two entry points, exported under these names.
inline constexpr const char* kWindowEntryName = "KilnworksRunWindow";    // int (int, char**)
inline constexpr const char* kCommandEntryName = "KilnworksRunCommand";  // int (int, char**)

// Runs the window with the program's own arguments; returns the exit code. When the module
// cannot be loaded, says why on stderr and returns 1.
int RunWindow(int argc, char** argv);

// Runs an image sub-command in the module, inside the application object the program has made.
int RunCommandInModule(const std::string& name, const std::vector<std::string>& args);

}  // namespace kw
