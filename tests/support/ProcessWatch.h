// The processes a run of our fake tools started (they note their pids in a KW_FAKE_PIDS file),
// and whether one is still alive: tests of Stop and of time limits look for processes left
// behind.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kw::test {

// The pids a KW_FAKE_PIDS file lists ("tool <pid>", "child <pid>"), of the given role or all.
inline std::vector<int64_t> FakeToolPids(const std::string& path, const std::string& role = {}) {
  std::ifstream in(path);
  std::vector<int64_t> pids;
  std::string seenRole;
  int64_t pid = 0;
  while (in >> seenRole >> pid)
    if (role.empty() || role == seenRole) pids.push_back(pid);
  return pids;
}

// True while the process exists and is not a zombie. A process just killed may need a moment
// to die, so a living one is looked at again for up to two seconds.
inline bool ProcessAlive(int64_t pid) {
  auto living = [pid] {
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
  };
  for (int i = 0; i < 200 && living(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return living();
}

}  // namespace kw::test
