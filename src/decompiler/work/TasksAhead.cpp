#include "decompiler/work/TasksAhead.h"

#include <algorithm>
#include <numeric>

#include "decompiler/work/ThreadShare.h"

namespace kw {

TasksAhead::TasksAhead(std::vector<std::function<void()>> tasks,
                       const std::vector<uint64_t>& weights, unsigned helpers, size_t mostHeld,
                       ThreadShare* share)
    : tasks_(std::move(tasks)),
      order_(tasks_.size()),
      mostHeld_(mostHeld),
      heldBy_(tasks_.size(), false),
      state_(tasks_.size(), State::Waiting),
      share_(share) {
  std::iota(order_.begin(), order_.end(), size_t{0});
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    return (a < weights.size() ? weights[a] : 0) > (b < weights.size() ? weights[b] : 0);
  });
  // No more helpers than tasks: a helper with nothing to take only costs its start.
  const size_t count = std::min<size_t>(helpers, tasks_.size());
  for (size_t i = 0; i < count; ++i) {
    if (share_) {
      tickets_.push_back(share_->Submit(ThreadShare::Rank::Files, [this] {
        HelperLoop();
        std::lock_guard lock(mutex_);
        ++helpersEnded_;
        helperEnded_.notify_all();  // under the lock: the object may end as soon as it is free
      }));
    } else {
      helpers_.emplace_back([this] { HelperLoop(); });
    }
  }
}

TasksAhead::~TasksAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& t : helpers_) t.join();
  size_t taken = 0;  // helpers the shared threads began: each is waited for
  for (const uint64_t ticket : tickets_)
    if (!share_->Withdraw(ticket)) ++taken;
  std::unique_lock lock(mutex_);
  helperEnded_.wait(lock, [&] { return helpersEnded_ == taken; });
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
