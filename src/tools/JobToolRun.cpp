#include "tools/JobToolRun.h"

#include "common/Format.h"
#include "common/JobControl.h"
#include "tools/FormatToolOutput.h"

namespace kw {

void ErrorLineFinder::Feed(std::string_view chunk) {
  for (char byte : chunk) {
    if (!found_.empty()) return;
    if (byte == '\r' || byte == '\n') {
      if (lineIsError_) found_ = line_;
      line_.clear();
      lineIsError_ = lineDecided_ = false;
      continue;
    }
    if (lineDecided_ && !lineIsError_) continue;
    if (line_.size() < kLongestLine) line_.push_back(byte);
    if (!lineDecided_ && line_.size() == 5) {
      lineDecided_ = true;
      lineIsError_ = line_ == "ERROR";
      if (!lineIsError_) line_.clear();
    }
  }
}

std::string ErrorLineFinder::Found() const {
  if (!found_.empty()) return found_;
  return lineIsError_ ? line_ : std::string();
}

std::string FirstErrorLine(std::string_view text) {
  ErrorLineFinder finder;
  finder.Feed(text);
  return finder.Found();
}

JobToolRun RunToolInJob(JobControl& control, const ToolCommand& command, std::string_view leading,
                        bool resetColumnAtLineEnd) {
  std::string head(leading);
  head.append(command.commandLine()).append("\r\n");
  control.Output(head);
  JobToolRun run;
  ToolOutputFormatter formatter(resetColumnAtLineEnd);
  ErrorLineFinder errors;
  run.result = ToolRunner(control).Run(command, [&](std::string_view chunk) {
    errors.Feed(chunk);
    control.Output(formatter.Format(chunk));
  });
  run.firstErrorLine = errors.Found();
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
