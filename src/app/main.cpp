// Kilnworks: with no arguments the window, with a sub-command the headless front end.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/cli/Command.h"

namespace {

constexpr const char* kVersion = "Version 0.4a";

void PrintHelp() {
  std::printf("Usage: kilnworks [--help | --version | <command> [arguments]]\n");
  std::printf("Without a command the window opens.\n\nCommands:\n");
  for (const auto& command : kw::cli::Commands())
    std::printf("  %-12s %s\n  %-12s   %s\n", command.name, command.usage, "", command.summary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    std::string first = argv[1];
    if (first == "--help" || first == "-h") {
      PrintHelp();
      return kw::cli::kExitOk;
    }
    if (first == "--version") {
      std::printf("Kilnworks %s\n", kVersion);
      return kw::cli::kExitOk;
    }
    if (const kw::cli::Command* command = kw::cli::FindCommand(first)) {
      return command->run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "The window is not built yet.\n");
  return kw::cli::kExitUsage;
}
