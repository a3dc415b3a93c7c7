/*
 * Feeds each chunk of tool output down two paths: raw into a LineSplitter that looks for the first
 * error line, and through a ToolOutputFormatter into the job's log. RunToolInJob returns the run's
 * result with that line, and VerdictOfRun turns both into a verdict, or into nothing on exit code
 * 0.
 */
#include "tools/JobToolRun.h"

#include "common/Format.h"
#include "common/JobControl.h"
#include "tools/FormatToolOutput.h"

namespace kw {

// line_ carries over between calls, so "ERR" followed by "OR: x\n" is handed on as the one line
// "ERROR: x".
void LineSplitter::Feed(std::string_view chunk) {
  for (char byte : chunk) {
    if (byte == '\r' || byte == '\n') {
      // The "\n" of a "\r\n" pair finds line_ already empty, so the pair ends one line and not
      // two.
      if (!line_.empty()) onLine_(line_);
      line_.clear();
    } else if (line_.size() < kLongestLine) {
      line_.push_back(byte);
    }
  }
}

void LineSplitter::Finish() {
  if (!line_.empty()) onLine_(line_);
  line_.clear();
}

std::string FirstErrorLine(std::string_view text) {
  std::string found;
  LineSplitter lines([&](std::string_view line) {
    if (found.empty() && line.substr(0, 5) == "ERROR") found = line;
  });
  lines.Feed(text);
  lines.Finish();
  return found;
}

JobToolRun RunToolInJob(JobControl& control, const ToolCommand& command, std::string_view leading,
                        bool resetColumnAtLineEnd, const LineSplitter::LineHandler& onLine) {
  std::string head(leading);
  head.append(command.commandLine()).append("\r\n");
  control.Output(head);
  JobToolRun run;
  ToolOutputFormatter formatter(resetColumnAtLineEnd);
  LineSplitter lines([&](std::string_view line) {
    // The match is case-sensitive and only at the line's start, so " ERROR" with a leading blank
    // does not count; once a line is stored, later ones leave it alone.
    if (run.firstErrorLine.empty() && line.substr(0, 5) == "ERROR") run.firstErrorLine = line;
    if (onLine) onLine(line);
  });
  run.result = ToolRunner(control).Run(command, [&](std::string_view chunk) {
    lines.Feed(chunk);
    control.Output(formatter.Format(chunk));
  });
  // Must come before run is returned: an error on a last line without a line end is recorded only
  // here.
  lines.Finish();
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
  // Only a run that exited by itself gets here; for the other statuses the exit code is not
  // consulted.
  if (run.result.exitCode == 0) return std::nullopt;
  std::string reason = StrPrintf("%s exited with %d", tool.c_str(), run.result.exitCode);
  if (!run.firstErrorLine.empty()) reason += ": " + run.firstErrorLine;
  return JobVerdict::Failure(reason);
}

}  // namespace kw
