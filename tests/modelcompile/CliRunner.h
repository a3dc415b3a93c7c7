// Runs the built kilnworks program for a test: arguments quoted for the shell, a private settings
// folder (so the person's own settings are never touched), stdout and stderr captured apart.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace kw::test {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// environment: extra "NAME=value" entries for the run.
inline CliResult RunKilnworks(const std::string& program, const TempDir& temp,
                              const std::vector<std::string>& args,
                              const std::vector<std::string>& environment = {}) {
  std::string command = "cd " + ShellQuoted(temp.str()) +
                        " && env XDG_CONFIG_HOME=" + ShellQuoted(temp.File("config"));
  for (const std::string& entry : environment) command.append(" ").append(ShellQuoted(entry));
  command.append(" ").append(ShellQuoted(program));
  for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
  command += " >" + ShellQuoted(temp.File("cli.out")) + " 2>" + ShellQuoted(temp.File("cli.err"));
  int status = std::system(command.c_str());
  CliResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(temp.File("cli.out"));
  result.err = ReadFile(temp.File("cli.err"));
  return result;
}

}  // namespace kw::test
