// Kilnworks: with a sub-command the headless front end, with no arguments the window. The
// program itself links no Qt; the window and the sub-commands that need Qt run in the window
// module, loaded when they are asked for.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RegistrationSwitch.h"
#include "app/cli/CliMain.h"
#include "app/cli/Command.h"
#include "app/launch/Window.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Without a display Qt's platform plugin aborts (a core dump, exit 134); the person is told
// instead what needs one. A platform chosen by QT_QPA_PLATFORM or -platform (offscreen, say) is
// left to Qt.
bool WindowHasADisplay(const std::vector<std::string>& arguments) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return true;
  return std::find(arguments.begin(), arguments.end(), "-platform") != arguments.end();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool subCommand = !arguments.empty() && kw::cli::FindCommand(arguments.front());
  // A registration switch ends the program before anything else is set up.
  if (!subCommand && kw::HasRegistrationSwitch(arguments)) return kw::cli::kExitOk;
  if (!arguments.empty() && (subCommand || arguments.front()[0] != '-'))
    return kw::RunSubCommand(argc, argv, arguments);
  if (std::optional<int> handled = kw::cli::RunCommandLine(arguments)) return *handled;
#ifndef _WIN32
  if (!WindowHasADisplay(arguments)) {
    std::fprintf(stderr,
                 "kilnworks: the window needs a display, and none is set (DISPLAY, "
                 "WAYLAND_DISPLAY).\nThe sub-commands need none: \"kilnworks --help\" lists "
                 "them.\n");
    return kw::cli::kExitFailed;
  }
#endif
  return kw::RunWindow(argc, argv);
}
