// ToolRunner: runs one SDK tool as a child process for a job. Standard output and standard error
// arrive merged, in the order written, and are handed on as they come; standard input gets two
// blanks and a zero byte, then its end. The run ends when the tool has ended, when the job is
// stopped, or when the tool's time limit has passed; the last two end the tool's whole process
// tree.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/ToolCommand.h"

namespace kw {

class JobControl;

enum class ToolRunStatus {
  Exited,      // the tool ended by itself: exitCode holds its status
  Crashed,     // the tool was ended by a signal it did not ask for
  NotStarted,  // nothing ran; the person has been told why
  Stopped,     // the job was stopped
  TimedOut,    // the time limit passed
};

struct ToolRunResult {
  ToolRunStatus status = ToolRunStatus::NotStarted;
  int exitCode = 0;
};

// Receives each piece of output as it arrives, on the thread that runs the tool.
using ToolOutputObserver = std::function<void(std::string_view chunk)>;

class ToolRunner {
 public:
  // The runner's messages ("CreateProcess failed with error ...", a missing wine) go to the
  // job's prompts; a Stop of the job ends the tool.
  explicit ToolRunner(JobControl& control) : control_(control) {}

  // True when the file or folder exists.
  static bool FileExists(const std::string& path);

  // Runs the command and returns when it has ended. A tool that cannot be started leaves a
  // message titled "Error" and ends only this run: the program goes on.
  ToolRunResult Run(const ToolCommand& command, const ToolOutputObserver& observer);

 private:
  JobControl& control_;
};

// "%s failed with error %d: %s": the step's label, the operating system's error code and its text.
std::string SystemFailureMessage(std::string_view label, int code, std::string_view text);

}  // namespace kw
