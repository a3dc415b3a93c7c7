// Windows executables on Linux: a program whose file starts with "MZ" is started through a
// launcher (wine unless the "WindowsLauncher" setting names another) found on PATH.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"

namespace kw {

struct LaunchPlan {
  std::string program;  // what is executed
  std::vector<std::string> arguments;
};

// True when the file exists and its first two bytes are "MZ".
bool IsWindowsExecutable(const std::string& path);

// The program with its arguments as they are started here: unchanged for a native program; for a
// Windows executable the launcher found on PATH comes first and the tool's path becomes its first
// argument. Fails with a message for the person when the launcher is not there.
Result<LaunchPlan> PlanLaunch(const std::string& program, const std::vector<std::string>& arguments,
                              std::string_view windowsLauncher);

}  // namespace kw
