#include "tools/JobToolRun.h"

#include "common/Format.h"
#include "common/JobControl.h"
#include "tools/FormatToolOutput.h"

namespace kw {

std::string FirstErrorLine(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.substr(0, 5) == "ERROR") return std::string(line);
    start = end + 1;
  }
  return {};
}

JobToolRun RunToolInJob(JobControl& control, const ToolCommand& command, std::string_view leading,
                        bool resetColumnAtLineEnd) {
  std::string head(leading);
  head.append(command.commandLine()).append("\r\n");
  control.Output(head);
  JobToolRun run;
  ToolOutputFormatter formatter(resetColumnAtLineEnd);
  run.result = ToolRunner(control).Run(command, [&](std::string_view chunk) {
    run.output.append(chunk);
    control.Output(formatter.Format(chunk));
  });
  run.firstErrorLine = FirstErrorLine(run.output);
  return run;
}

std::optional<JobVerdict> VerdictOfRun(std::string_view toolName, const JobToolRun& run,
                                       const ToolCommand& command) {
  const std::string tool(toolName);
  switch (run.result.status) {
    case ToolRunStatus::Stopped:
      return JobVerdict::Stop(tool + " was stopped");
    case ToolRunStatus::NotStarted:
      return JobVerdict::Failure(tool + " could not be started");
    case ToolRunStatus::TimedOut:
      return JobVerdict::Failure(
          StrPrintf("%s ran longer than its time limit of %lld s and was "
                    "stopped",
                    tool.c_str(), static_cast<long long>(command.timeLimitMs() / 1000)));
    case ToolRunStatus::Crashed:
      return JobVerdict::Failure(tool + " crashed");
    case ToolRunStatus::Exited:
      break;
  }
  if (run.result.exitCode == 0) return std::nullopt;
  std::string reason = StrPrintf("%s exited with %d", tool.c_str(), run.result.exitCode);
  if (!run.firstErrorLine.empty()) reason += ": " + run.firstErrorLine;
  return JobVerdict::Failure(reason);
}

}  // namespace kw
