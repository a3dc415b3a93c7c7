#include "decompiler/work/ThreadShare.h"

#include <algorithm>
#include <system_error>

namespace kw {

ThreadShare::ThreadShare(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { Loop(); });
    } catch (const std::system_error&) {
      break;  // a thread that cannot start: the others (or the submitters) take its tasks
    }
  }
}

ThreadShare::~ThreadShare() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    for (auto& queue : queues_) queue.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

uint64_t ThreadShare::Submit(Rank rank, std::function<void()> task) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    queues_[static_cast<size_t>(rank)].push_back({ticket, std::move(task)});
  }
  work_.notify_one();
  return ticket;
}

bool ThreadShare::Withdraw(uint64_t ticket) {
  std::function<void()> dropped;  // ends outside the lock: it may own what its task held
  std::lock_guard lock(mutex_);
  for (auto& queue : queues_) {
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const Queued& q) { return q.ticket == ticket; });
    if (found == queue.end()) continue;
    dropped = std::move(found->task);
    queue.erase(found);
    return true;
  }
  return false;
}

void ThreadShare::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    std::deque<Queued>* queue = nullptr;
    work_.wait(lock, [&] {
      if (stop_) return true;
      for (auto& q : queues_)
        if (!q.empty()) {
          queue = &q;
          return true;
        }
      return false;
    });
    if (stop_) return;
    std::function<void()> task = std::move(queue->front().task);
    queue->pop_front();
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
}

}  // namespace kw
