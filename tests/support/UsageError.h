// The one form of a sub-command's usage error on stderr: "<command>: <problem>" on one line, then
// the line naming the command's --help.
#pragma once

#include <string>

namespace kw::test {

inline std::string UsageErrorText(const std::string& command, const std::string& problem) {
  return command + ": " + problem + "\n\"kilnworks " + command + " --help\" shows every option.\n";
}

// True when err is a usage error of command, whatever its problem.
inline bool IsUsageErrorOf(const std::string& err, const std::string& command) {
  const std::string tail = "\n\"kilnworks " + command + " --help\" shows every option.\n";
  return err.rfind(command + ": ", 0) == 0 && err.size() > tail.size() &&
         err.compare(err.size() - tail.size(), tail.size(), tail) == 0 &&
         err.find('\n') == err.size() - tail.size();
}

}  // namespace kw::test
