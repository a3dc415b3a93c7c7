// A job on the command line that needs no event loop: the work runs on the calling thread, its log
// printed on stdout as it comes ("\r\n" made "\n"), then its verdict line as RunConsoleJob prints
// it. SIGTERM and SIGINT stop the work, and once it has ended the program ends by the same signal.
// Standard C++ only, so that decompile starts without Qt.
#pragma once

#include "common/JobControl.h"

namespace kw {
class Prompts;
}

namespace kw::cli {

// Runs work and returns its verdict. The work's prompts go to prompts, from the calling thread.
JobVerdict RunJobOnThisThread(const JobWork& work, Prompts& prompts);

// Prints the verdict line: stdout for a success, stderr otherwise.
void PrintVerdict(const JobVerdict& verdict);

}  // namespace kw::cli
