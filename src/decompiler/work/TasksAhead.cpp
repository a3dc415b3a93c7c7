#include "decompiler/work/TasksAhead.h"

#include <algorithm>
#include <numeric>

namespace kw {

TasksAhead::TasksAhead(std::vector<std::function<void()>> tasks,
                       const std::vector<uint64_t>& weights, unsigned helpers, size_t mostHeld)
    : tasks_(std::move(tasks)),
      order_(tasks_.size()),
      mostHeld_(mostHeld),
      heldBy_(tasks_.size(), false),
      state_(tasks_.size(), State::Waiting) {
  std::iota(order_.begin(), order_.end(), size_t{0});
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    return (a < weights.size() ? weights[a] : 0) > (b < weights.size() ? weights[b] : 0);
  });
  // No more helpers than tasks: a helper with nothing to take only costs its start.
  const size_t count = std::min<size_t>(helpers, tasks_.size());
  for (size_t i = 0; i < count; ++i) helpers_.emplace_back([this] { HelperLoop(); });
}

TasksAhead::~TasksAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

bool TasksAhead::Claim(size_t i) {
  if (state_[i] != State::Waiting) return false;
  state_[i] = State::Running;
  return true;
}

void TasksAhead::Finish(size_t i) {
  {
    std::lock_guard lock(mutex_);
    state_[i] = State::Done;
  }
  done_.notify_all();
}

void TasksAhead::HelperLoop() {
  for (;;) {
    size_t task = 0;
    {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] { return stop_ || mostHeld_ == 0 || held_ < mostHeld_; });
      for (;;) {
        if (stop_ || nextPick_ == order_.size()) return;
        task = order_[nextPick_++];
        if (Claim(task)) break;
      }
      ++held_;
      heldBy_[task] = true;
    }
    tasks_[task]();
    Finish(task);
  }
}

void TasksAhead::Await(size_t i) {
  {
    std::unique_lock lock(mutex_);
    if (!Claim(i)) {
      // A helper has it: once it has ended, the helper's hold on it passes to the caller.
      done_.wait(lock, [&] { return state_[i] == State::Done; });
      if (heldBy_[i]) {
        heldBy_[i] = false;
        --held_;
        lock.unlock();
        room_.notify_one();
      }
      return;
    }
  }
  tasks_[i]();
  Finish(i);
}

}  // namespace kw
