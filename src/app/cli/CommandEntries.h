// The entry point of each sub-command, each defined in its own file under cli/. The ones that
// need Qt are defined for real only in a module: the image commands in the window module, the
// ones on the settings and the SDK tools in the Qt Core module (and the window module). The
// program, which links no Qt, defines them in launch/*CommandsInModule.cpp as hand-overs to the
// module. Which definition a binary gets is chosen by what it links.
#pragma once

#include <string>
#include <vector>

namespace kw::cli {

int RunSmdInfoCommand(const std::vector<std::string>& args);
int RunSmdReplaceCommand(const std::vector<std::string>& args);
int RunQcCommand(const std::vector<std::string>& args);
int RunCompileCommand(const std::vector<std::string>& args);
int RunCompileQcCommand(const std::vector<std::string>& args);
int RunDecompileCommand(const std::vector<std::string>& args);
int RunArchiveCommand(const std::vector<std::string>& args);
int RunDiffCommand(const std::vector<std::string>& args);
int RunRoundTripCommand(const std::vector<std::string>& args);

int RunTgaCommand(const std::vector<std::string>& args);
int RunVtexCommand(const std::vector<std::string>& args);
int RunVtfExportCommand(const std::vector<std::string>& args);
int RunVtfInfoCommand(const std::vector<std::string>& args);
int RunRenderCommand(const std::vector<std::string>& args);
int RunThumbnailCommand(const std::vector<std::string>& args);

}  // namespace kw::cli
