// Kilnworks: with a sub-command the headless front end, with no arguments the window. The
// program itself needs only Qt Core; the window and the image sub-commands run in the window
// module, loaded when they are asked for.
#include <QCoreApplication>
#include <clocale>
#include <string>
#include <vector>

#include "app/RegistrationSwitch.h"
#include "app/cli/CliMain.h"
#include "app/cli/Command.h"
#include "app/launch/Window.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool subCommand = !arguments.empty() && kw::cli::FindCommand(arguments.front());
  // A registration switch ends the program before anything else is set up.
  if (!subCommand && kw::HasRegistrationSwitch(arguments)) return kw::cli::kExitOk;
  if (!arguments.empty() && (subCommand || arguments.front()[0] != '-')) {
    QCoreApplication core(argc, argv);
    // Qt adopts the desktop's locale; generated files and typed numbers use the C decimal point.
    std::setlocale(LC_NUMERIC, "C");
    return kw::cli::RunCommandLine(arguments).value_or(kw::cli::kExitUsage);
  }
  if (std::optional<int> handled = kw::cli::RunCommandLine(arguments)) return *handled;
  return kw::RunWindow(argc, argv);
}
