// The program's definitions of the sub-commands that read the settings (QSettings) or run the SDK
// tools (tools/Job): each hands its command line to the Qt Core module, which holds the real
// definitions (KW_CLI_QT_SOURCES in app/CMakeLists.txt).
#include "app/cli/CommandEntries.h"
#include "app/launch/Window.h"

namespace kw::cli {

int RunQcCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::QtCore, "qc", args);
}

int RunCompileCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::QtCore, "compile", args);
}

int RunCompileQcCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::QtCore, "compile-qc", args);
}

int RunRoundTripCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::QtCore, "roundtrip", args);
}

}  // namespace kw::cli
