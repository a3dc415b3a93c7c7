// The program's definitions of the image sub-commands: each hands its command line to the window
// module, which holds FreeImage, Qt Gui and the real definitions (cli/image/).
#include "app/cli/CommandEntries.h"
#include "app/launch/Window.h"

namespace kw::cli {

int RunTgaCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::Window, "tga", args);
}

int RunVtexCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::Window, "vtex", args);
}

int RunVtfExportCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::Window, "vtf-export", args);
}

int RunVtfInfoCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::Window, "vtf-info", args);
}

int RunRenderCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::Window, "render", args);
}

int RunThumbnailCommand(const std::vector<std::string>& args) {
  return RunCommandInModule(Module::Window, "thumbnail", args);
}

}  // namespace kw::cli
