// ToolRunner: runs one SDK tool as a child process and collects everything it prints. Standard
// output and standard error arrive merged, in the order written; standard input gets two blanks
// and a zero byte, then its end. The output is a growable text: nothing the tool printed is cut.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/ToolCommand.h"

namespace kw {

class Prompts;

enum class ToolRunStatus {
  Finished,    // the tool ran and closed its output (its exit code is not judged)
  NotStarted,  // nothing ran; the person has been told why
};

// Receives each piece of output as it arrives, on the thread that runs the tool.
using ToolOutputObserver = std::function<void(std::string_view chunk)>;

class ToolRunner {
 public:
  // The runner's messages ("CreateProcess failed with error ...", a missing wine) go to prompts,
  // possibly from a worker thread.
  explicit ToolRunner(Prompts& prompts) : prompts_(prompts) {}

  // True when the file or folder exists.
  static bool FileExists(const std::string& path);

  // Runs the command and returns when the tool has ended; output receives everything it printed
  // (appended). A tool that cannot be started leaves a message titled "Error" and ends only this
  // run: the program goes on.
  ToolRunStatus Run(const ToolCommand& command, std::string& output);

  void SetOutputObserver(ToolOutputObserver observer) { observer_ = std::move(observer); }

 private:
  void Collect(std::string& output, std::string_view chunk);

  Prompts& prompts_;
  ToolOutputObserver observer_;
};

// "%s failed with error %d: %s": the step's label, the system's error code and its text.
std::string SystemFailureMessage(std::string_view label, int code, std::string_view text);

}  // namespace kw
