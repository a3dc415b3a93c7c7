// The tools' process trees, through common/Platform.h (/proc and signals on Linux, Toolhelp and
// TerminateProcess on Windows).
#include "tools/ProcessTree.h"

#include "common/Platform.h"

namespace kw {

void BecomeProcessGroupLeader() {
  platform::BecomeProcessGroupLeader();
}

std::vector<int64_t> DescendantProcesses(int64_t root) {
  return platform::DescendantProcesses(root);
}

void KillProcessTree(int64_t root) {
  platform::KillProcessTree(root);
}

}  // namespace kw
