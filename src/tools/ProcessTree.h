// A tool's whole process tree, so that Stop ends everything a tool started (wine starts the
// Windows program as a process of its own, and tools start helpers). Each tool is started as the
// leader of a new process group; ending the tree ends that group and every descendant found by
// parent, which also catches a child that left the group.
#pragma once

#include <cstdint>
#include <vector>

namespace kw {

// Called in the child between fork and exec: makes it the leader of a new process group.
void BecomeProcessGroupLeader();

// The processes whose parent chain leads to root (root itself not included).
std::vector<int64_t> DescendantProcesses(int64_t root);

// Kills root, its process group and all its descendants at once (they cannot clean up, but a
// hung tool would not).
void KillProcessTree(int64_t root);

}  // namespace kw
