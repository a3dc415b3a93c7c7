// A job on the command line: the same Job as the window's pages, its log printed on stdout as it
// arrives ("\r\n" made "\n"), then its verdict line: on stdout when the job succeeded, on stderr
// when it failed or was stopped. The caller's thread runs the event loop that delivers the job's
// output until the job has finished.
#pragma once

#include "common/JobControl.h"

namespace kw {
class Prompts;
}

namespace kw::cli {

// Runs work and returns its verdict.
JobVerdict RunConsoleJob(const JobWork& work, Prompts& prompts);

// Prints the verdict line: stdout for a success, stderr otherwise.
void PrintVerdict(const JobVerdict& verdict);

}  // namespace kw::cli
