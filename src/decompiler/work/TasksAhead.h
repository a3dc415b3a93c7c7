// Tasks run ahead of their turn: independent pieces of work (each a whole output file written to
// its temporary) that helper threads take up, largest first, while the job's thread goes on in
// order and asks for each result when it reaches it. What a task leaves visible — renaming its
// file into place, its log line, its error box — is the job thread's to do after Await, so the
// output and the log come out as if the tasks had run one after the other.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kw {

class ThreadShare;

class TasksAhead {
 public:
  // `tasks[i]` is run once, by a helper or by Await(i); `weights[i]` (the same length) orders
  // the helpers' picks, heaviest first, so that the long tasks do not start last. With 0
  // helpers every task runs in Await, on the caller's thread, in the caller's order. With
  // `mostHeld` above 0 the helpers hold no more than that many tasks begun or ended and not yet
  // awaited (each holds an open file and its text); a helper waits for Await to take one first.
  // With `share` the helpers are tasks of the shared threads, not threads of their own.
  TasksAhead(std::vector<std::function<void()>> tasks, const std::vector<uint64_t>& weights,
             unsigned helpers, size_t mostHeld = 0, ThreadShare* share = nullptr);
  // Waits for the tasks that helpers have begun; those not begun are never run.
  ~TasksAhead();
  TasksAhead(const TasksAhead&) = delete;
  TasksAhead& operator=(const TasksAhead&) = delete;

  size_t size() const { return tasks_.size(); }
  // Returns once task i has run: at once when a helper has ended it, after it when one is on
  // it, and after running it here when none has begun it.
  void Await(size_t i);

 private:
  enum class State : uint8_t { Waiting, Running, Done };
  bool Claim(size_t i);  // Waiting -> Running under the lock; false when someone else has it
  void Finish(size_t i);
  void HelperLoop();

  std::vector<std::function<void()>> tasks_;
  std::vector<size_t> order_;  // the helpers' picking order
  size_t nextPick_ = 0;        // into order_
  size_t mostHeld_ = 0;        // 0: no bound
  size_t held_ = 0;            // tasks the helpers took that Await has not taken back
  std::vector<bool> heldBy_;   // per task: taken by a helper and not yet awaited
  std::vector<State> state_;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  std::condition_variable room_;  // a held task was awaited, or the helpers are to stop
  std::vector<std::thread> helpers_;
  ThreadShare* share_ = nullptr;
  std::vector<uint64_t> tickets_;  // the helpers queued on share_
  size_t helpersEnded_ = 0;        // of those share_ ran
  std::condition_variable helperEnded_;
};

}  // namespace kw
