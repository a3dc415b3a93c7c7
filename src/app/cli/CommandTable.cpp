#include "app/cli/Command.h"

namespace kw::cli {

// Each sub-command's entry point, defined in its own file.

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace kw::cli
