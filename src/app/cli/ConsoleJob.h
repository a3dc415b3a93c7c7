// A job on the command line: the same Job as the window's pages, its log printed on stdout as it
// arrives ("\r\n" made "\n"), then its verdict line: on stdout when the job succeeded, on stderr
// when it failed or was stopped. The caller's thread runs the event loop that delivers the job's
// output until the job has finished. For work that runs no tool (and so needs no Qt),
// RunJobOnThisThread does the same without an event loop.
#pragma once

#include "app/cli/JobOnThisThread.h"
#include "common/JobControl.h"

namespace kw {
class Prompts;
}

namespace kw::cli {

// Runs work and returns its verdict.
JobVerdict RunConsoleJob(const JobWork& work, Prompts& prompts);

}  // namespace kw::cli
