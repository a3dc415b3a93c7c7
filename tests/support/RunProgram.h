// Runs a program for a test as the project runs a tool (a Windows one through wine, never a
// shell), with everything it prints written to a log file: the exit status, or -1 when it did not
// run to its end.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "common/JobControl.h"
#include "support/RecordingPrompts.h"
#include "tools/ToolRunner.h"

namespace kw::test {

inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& log) {
  ToolCommand command(program);
  for (const std::string& argument : arguments) command.AddQuoted(argument);
  RecordingPrompts prompts;
  InlineJobControl control(prompts);
  std::ofstream out(log, std::ios::binary);
  ToolRunResult result = ToolRunner(control).Run(command, [&](std::string_view chunk) {
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  });
  return result.status == ToolRunStatus::Exited ? result.exitCode : -1;
}

}  // namespace kw::test
