// The headless front end: `kilnworks <sub-command> ...`. Each sub-command is one function in its
// own file under cli/, listed once in CommandTable.cpp with its usage and summary: --help and
// every usage error print the same text (UsageOf).
#pragma once

#include <string>
#include <vector>

namespace kw::cli {

struct Command {
  const char* name;
  const char* usage;                                 // one line: arguments
  const char* summary;                               // one line: what it does
  int (*run)(const std::vector<std::string>& args);  // args after the sub-command name
};

// Exit statuses shared by every sub-command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// "kilnworks <name> <usage>": the usage line of a listed sub-command.
std::string UsageOf(const std::string& name);
// Prints "Usage: " and that line to stderr.
void PrintUsage(const std::string& name);

}  // namespace kw::cli
