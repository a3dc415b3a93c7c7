// The window and the sub-commands that need Qt, kept out of the program so that every other
// sub-command starts without loading a Qt library. Two modules hold them, each loaded only when
// one of its parts is asked for:
//  - kilnworks-window: the window and the image sub-commands (Qt Widgets, Qt Svg, FreeImage:
//    ~50 shared libraries, ~12 ms to load);
//  - kilnworks-qtcore: the sub-commands that read the settings or run the SDK tools (qc,
//    compile, compile-qc, roundtrip) on Qt Core alone.
// The sanitizer build links them into the program instead (WindowLinkedIn.cpp): LeakSanitizer
// cannot scan the thread storage of a library loaded at run time.
#pragma once

#include <string>
#include <vector>

namespace kw {

// The modules' entry points, exported under these names (the Qt Core module has the second).
inline constexpr const char* kWindowEntryName = "KilnworksRunWindow";    // int (int, char**)
inline constexpr const char* kCommandEntryName = "KilnworksRunCommand";  // int (int, char**)

enum class Module { Window, QtCore };

// Runs the window with the program's own arguments; returns the exit code. When the module
// cannot be loaded, says why on stderr and returns 1.
int RunWindow(int argc, char** argv);

// Runs the sub-command line arguments (argc and argv as main got them); returns the exit code.
// The program with modules runs it without Qt, handing the sub-commands that need Qt to a
// module; the program built in one piece runs it inside an application object.
int RunSubCommand(int& argc, char** argv, const std::vector<std::string>& arguments);

// Runs a sub-command that needs Qt in module, which makes its own application object.
int RunCommandInModule(Module module, const std::string& name,
                       const std::vector<std::string>& args);

}  // namespace kw
