// The command-line front end: --help, --version and the sub-commands of CommandTable.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Version.h"

namespace kw::cli {

// arguments: everything after the program name. Returns the exit code when the command line asks
// for the headless front end; nothing when the window is to start (no arguments, or only
// switches such as Qt's own).
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments);

void PrintHelp();

inline constexpr const char* kVersionLine = version::kLine;

}  // namespace kw::cli
