// The command entry of both modules (named in Window.h), called by the program once it has loaded
// the module.
#include <QCoreApplication>
#include <QtGlobal>
#include <clocale>
#include <string>
#include <vector>

#include "app/cli/CliMain.h"
#include "app/cli/Command.h"

// A sub-command that needs Qt, in an application object of its own: the program that hands it
// over makes none.
extern "C" Q_DECL_EXPORT int KilnworksRunCommand(int argc, char** argv) {
  if (argc < 2) return kw::cli::kExitUsage;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  QCoreApplication core(argc, argv);
  // Qt adopts the desktop's locale; generated files and typed numbers use the C decimal point.
  std::setlocale(LC_NUMERIC, "C");
  return kw::cli::RunCommandLine(arguments).value_or(kw::cli::kExitUsage);
}
