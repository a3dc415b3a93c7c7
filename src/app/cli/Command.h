// The headless front end: `kilnworks <sub-command> ...`. Each sub-command is one function in its
// own file under cli/, listed once in CommandTable.cpp with its summary and the table of its
// arguments (ArgSyntax.h): the parser, the usage line, --help and every usage error come from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/ArgSyntax.h"

namespace kw::cli {

struct Command {
  const char* name;
  const char* summary;  // what it does, for --help
  CommandSyntax syntax;
  int (*run)(const std::vector<std::string>& args);  // args after the sub-command name
};

// Exit statuses shared by every sub-command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// "kilnworks <name> <arguments>": the usage line of a listed sub-command.
std::string UsageOf(const std::string& name);

// Reads a listed command's arguments by its table into parsed. Returns nothing when the command
// is to run; else the exit status it is to return at once: 0 after printing its --help on
// stdout, kExitUsage after ReportUsageError.
std::optional<int> ReadCommandLine(const std::string& name, const std::vector<std::string>& args,
                                   ParsedArgs& parsed);

// The one form of a usage error, on stderr: "<name>: <problem>", then where the options are
// explained. Returns kExitUsage.
int ReportUsageError(const std::string& name, const std::string& problem);

}  // namespace kw::cli
