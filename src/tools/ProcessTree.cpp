// Process trees from /proc: each process's parent is the fourth field of /proc/<pid>/stat, after
// the command name in parentheses (which may itself hold blanks and parentheses).
#include "tools/ProcessTree.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace kw {
namespace {

// pid -> parent pid of every process visible now.
std::multimap<int64_t, int64_t> ChildrenByParent() {
  std::multimap<int64_t, int64_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int64_t parent = 0;
    if (rest >> state >> parent) children.emplace(parent, std::strtoll(name.c_str(), nullptr, 10));
  }
  return children;
}

}  // namespace

void BecomeProcessGroupLeader() {
  ::setpgid(0, 0);
}

std::vector<int64_t> DescendantProcesses(int64_t root) {
  std::multimap<int64_t, int64_t> children = ChildrenByParent();
  std::vector<int64_t> found;
  std::vector<int64_t> toVisit{root};
  while (!toVisit.empty()) {
    int64_t parent = toVisit.back();
    toVisit.pop_back();
    auto [begin, end] = children.equal_range(parent);
    for (auto it = begin; it != end; ++it) {
      found.push_back(it->second);
      toVisit.push_back(it->second);
    }
  }
  return found;
}

void KillProcessTree(int64_t root) {
  if (root <= 0) return;
  // The descendants are listed before anything dies, since orphans lose their parent link.
  std::vector<int64_t> descendants = DescendantProcesses(root);
  ::kill(static_cast<pid_t>(-root), SIGKILL);
  ::kill(static_cast<pid_t>(root), SIGKILL);
  for (int64_t pid : descendants) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace kw
