// The program's definitions of the sub-commands that need Qt: each hands its command line to the
// window module, which holds the real definitions. The image commands need FreeImage and Qt Gui
// (cli/image/); compile, compile-qc, qc and roundtrip read the settings through QSettings and run
// the SDK tools through tools/Job. Everything else runs in the program, which links no Qt.
#include "app/cli/CommandEntries.h"
#include "app/launch/Window.h"

namespace kw::cli {

int RunQcCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("qc", args);
}

int RunCompileCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("compile", args);
}

int RunCompileQcCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("compile-qc", args);
}

int RunRoundTripCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("roundtrip", args);
}

int RunTgaCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("tga", args);
}

int RunVtexCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("vtex", args);
}

int RunVtfExportCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("vtf-export", args);
}

int RunVtfInfoCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("vtf-info", args);
}

int RunRenderCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("render", args);
}

int RunThumbnailCommand(const std::vector<std::string>& args) {
  return RunCommandInModule("thumbnail", args);
}

}  // namespace kw::cli
