// ToolJob: one tool run handed to a worker thread (RunToolJob), and the wait that the window's
// thread runs meanwhile (WaitForToolJob): it keeps the window painting, sweeps the progress bar
// and can show the output as it arrives, while no second job can be started.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/ToolCommand.h"
#include "tools/ToolProgress.h"
#include "tools/ToolRunner.h"

namespace kw {

class Prompts;

struct ToolJob {
  ToolCommand command;         // commandLine() is the text the log shows
  Prompts* prompts = nullptr;  // the runner's messages; must be set
  std::string output;          // everything the tool printed, filled by the run
  ToolRunStatus status = ToolRunStatus::NotStarted;
};

// Worker-thread function: runs the job's command into job.output. The observer (optional) sees
// each chunk on the worker thread.
void RunToolJob(ToolJob& job, const ToolOutputObserver& observer = {});

// Called on the window's thread whenever new output has arrived: the new bytes and all output so
// far (job.output itself is written by the worker and read only after the wait).
using LiveOutputCallback =
    std::function<void(std::string_view newBytes, std::string_view allSoFar)>;

// Runs RunToolJob on a new thread and waits for it. Every 10 ms the progress bar (range 0..100,
// may be null) moves one step: 1..100, then 0 and on; new output goes to onOutput; and pending
// events other than user input are processed, so the window repaints and queued prompts from the
// worker are shown, but no click or key can start a second job. When the worker has ended the bar
// is set to 100 and the function returns; job.output then holds the whole output.
void WaitForToolJob(ToolJob& job, ToolProgress* progress, const LiveOutputCallback& onOutput = {});

// True while any WaitForToolJob is under way (the main window refuses to close meanwhile).
bool ToolJobRunning();

}  // namespace kw
