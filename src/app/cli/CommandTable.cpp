#include "app/cli/Command.h"

namespace kw::cli {

// Each sub-command's entry point, defined in its own file.
int RunSmdInfoCommand(const std::vector<std::string>& args);
int RunSmdReplaceCommand(const std::vector<std::string>& args);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"smd-info", "FILE.smd", "Print the bone, triangle and material counts of an SMD",
       RunSmdInfoCommand},
      {"smd-replace", "FILE.smd OLD NEW", "Replace every OLD by NEW in an SMD, without asking",
       RunSmdReplaceCommand},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace kw::cli
