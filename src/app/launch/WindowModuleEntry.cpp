// The window module's entry points (named in Window.h), called by the program once it has
// loaded the module.
#include <QCoreApplication>
#include <QtGlobal>
#include <string>
#include <vector>

#include "app/WindowProgram.h"
#include "app/cli/CliMain.h"
#include "app/cli/Command.h"

// The window, with the program's arguments (Qt's own switches among them).
extern "C" Q_DECL_EXPORT int KilnworksRunWindow(int argc, char** argv) {
  return kw::WindowProgram::Run(argc, argv);
}

// A sub-command, run inside the application object the program has made (with the C decimal
// point already set).
extern "C" Q_DECL_EXPORT int KilnworksRunCommand(int argc, char** argv) {
  if (!QCoreApplication::instance() || argc < 2) return kw::cli::kExitUsage;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return kw::cli::RunCommandLine(arguments).value_or(kw::cli::kExitUsage);
}
