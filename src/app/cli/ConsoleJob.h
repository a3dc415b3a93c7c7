// A job on the command line: the same Job as the window's pages, its log printed as it arrives
// ("\r\n" made "\n"), and its verdict line on stderr at the end. The caller's thread runs the
// event loop that delivers the job's output until the job has finished.
#pragma once

#include <cstdio>

#include "common/JobControl.h"

namespace kw {
class Prompts;
}

namespace kw::cli {

// Runs work and returns its verdict; the log goes to logStream (stdout or stderr).
JobVerdict RunConsoleJob(const JobWork& work, Prompts& prompts, std::FILE* logStream);

// Prints the verdict line on stderr.
void PrintVerdict(const JobVerdict& verdict);

}  // namespace kw::cli
