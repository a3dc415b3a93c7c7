// One SDK tool run inside a job: the command line and the tool's output go to the job's log as
// they arrive (formatted for a log window), the output is scanned for the tool's first ERROR
// line, and what ended the run is turned into a failure reason where there is one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/JobVerdict.h"
#include "tools/ToolCommand.h"
#include "tools/ToolRunner.h"

namespace kw {

class JobControl;

struct JobToolRun {
  ToolRunResult result;
  std::string firstErrorLine;  // the first line that begins with "ERROR", whole; or empty
};

// Splits output that arrives piece by piece into lines (ending at "\r" or "\n"; empty lines are
// skipped), keeping no more than the current line: a tool may print gigabytes.
class LineSplitter {
 public:
  using LineHandler = std::function<void(std::string_view line)>;
  explicit LineSplitter(LineHandler onLine) : onLine_(std::move(onLine)) {}
  void Feed(std::string_view chunk);
  // The output has ended: its last line, if it had no line end.
  void Finish();

 private:
  static constexpr size_t kLongestLine = 64 * 1024;  // longer lines are handed on cut
  LineHandler onLine_;
  std::string line_;
};

// Sends leading, the command line and "\r\n" to the log, then runs the tool with its output
// formatted as FormatToolOutput does. Nothing of the output is kept but its first error line;
// onLine, when given, sees every line as it comes.
JobToolRun RunToolInJob(JobControl& control, const ToolCommand& command, std::string_view leading,
                        bool resetColumnAtLineEnd, const LineSplitter::LineHandler& onLine = {});

// The first line of text that begins with "ERROR" (lines end at "\r" or "\n"), or empty.
std::string FirstErrorLine(std::string_view text);

// The verdict that the way the run ended gives by itself: stopped, not started, timed out,
// crashed, or a status other than 0 ("studiomdl exited with 255: ERROR: ..."). Nothing when the
// tool exited with 0, and the caller judges the rest of the evidence.
std::optional<JobVerdict> VerdictOfRun(std::string_view toolName, const JobToolRun& run,
                                       const ToolCommand& command);

}  // namespace kw
