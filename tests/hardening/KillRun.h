// Starting a program and killing it (SIGKILL) part-way, for the tests that show a file survives
// a process that dies in the middle of writing it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kw::test {

// Starts argv[0] with the arguments, its output discarded; -1 when it cannot be started.
inline pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

// Runs the program to its end: its exit status (-1 when it did not exit normally) and how long
// it ran.
inline int RunToEnd(const std::vector<std::string>& argv, double* seconds = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = Spawn(argv);
  if (child < 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  if (seconds)
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program and kills it after `delay`; false when it had already ended by then.
inline bool RunAndKill(const std::vector<std::string>& argv, std::chrono::microseconds delay) {
  const pid_t child = Spawn(argv);
  if (child < 0) return false;
  std::this_thread::sleep_for(delay);
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == child) return false;
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return true;
}

// Runs the program and waits up to `seconds` for it; true when it ended in time with status 0
// (otherwise it is killed).
inline bool RunWithin(const std::vector<std::string>& argv, double seconds) {
  const pid_t child = Spawn(argv);
  if (child < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The names in a folder other than those in `keep`; each of them is removed.
inline std::vector<std::string> TakeLeftovers(const std::filesystem::path& folder,
                                              const std::set<std::string>& keep) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (keep.count(name)) continue;
    left.push_back(name);
    std::filesystem::remove_all(entry.path());
  }
  return left;
}

}  // namespace kw::test
