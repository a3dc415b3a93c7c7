// The command-line front end's dispatch.
#include "app/cli/CliMain.h"

#include <cstdio>

#include "app/cli/Command.h"

namespace kw::cli {

void PrintHelp() {
  std::printf("Usage: kilnworks [--help | --version | <command> [arguments]]\n");
  std::printf("Without a command the window opens.\n");
  if (Commands().empty()) return;
  std::printf("\nCommands:\n");
  for (const Command& command : Commands())
    std::printf("  %-12s %s\n  %-12s   %s\n", command.name, UsageOfSyntax(command.syntax).c_str(),
                "", command.summary);
  std::printf("\n\"kilnworks <command> --help\" explains a command's options.\n");
}

std::optional<int> RunCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h" || first == "help") {
    PrintHelp();
    return kExitOk;
  }
  if (first == "--version") {
    std::printf("%s\n", kVersionLine);
    return kExitOk;
  }
  if (const Command* command = FindCommand(first)) {
    const std::vector<std::string> args(arguments.begin() + 1, arguments.end());
    // Help and usage errors need nothing the command loads (the image commands' module).
    ParsedArgs parsed;
    if (std::optional<int> done = ReadCommandLine(first, args, parsed)) return *done;
    return command->run(args);
  }
  if (!first.empty() && first[0] == '-') return std::nullopt;  // the window's own switches
  std::fprintf(stderr, "kilnworks: unknown command \"%s\". \"kilnworks --help\" lists them.\n",
               first.c_str());
  return kExitUsage;
}

}  // namespace kw::cli
