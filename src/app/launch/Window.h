// The window and the sub-commands that need Qt. The window needs Qt Widgets, Qt Svg and FreeImage,
// so the program normally keeps it in the window module (kilnworks-window), with the sub-commands
// that need any Qt, and loads it only when one of them is asked for: every other sub-command
// starts without loading a Qt library. The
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

// Runs the sub-command line arguments (argc and argv as main got them); returns the exit code.
// The program with a module runs it without Qt, handing the sub-commands that need Qt to the
// module; the program built in one piece runs it inside an application object.
int RunSubCommand(int& argc, char** argv, const std::vector<std::string>& arguments);

// Runs a sub-command that needs Qt in the module, which makes its own application object.
int RunCommandInModule(const std::string& name, const std::vector<std::string>& args);

}  // namespace kw
