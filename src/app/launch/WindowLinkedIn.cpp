// The window of a program built in one piece (the sanitizer build): no module to load. Every
// sub-command runs inside an application object, since the ones that need Qt are linked in too.
#include <QCoreApplication>
#include <clocale>

#include "app/WindowProgram.h"
#include "app/cli/CliMain.h"
#include "app/cli/Command.h"
#include "app/launch/Window.h"

namespace kw {

int RunWindow(int argc, char** argv) {
  return WindowProgram::Run(argc, argv);
}

int RunSubCommand(int& argc, char** argv, const std::vector<std::string>& arguments) {
  QCoreApplication core(argc, argv);
  // Qt adopts the desktop's locale; generated files and typed numbers use the C decimal point.
  std::setlocale(LC_NUMERIC, "C");
  return cli::RunCommandLine(arguments).value_or(cli::kExitUsage);
}

}  // namespace kw
