// The threads of one program run: a batch's models and the files each model writes ahead are
// tasks of the same threads, so that a batch never holds more threads than it was given and no
// model starts threads of its own. Nobody's progress waits for a queued task to start: whoever
// submits work also does it when no thread is free, and withdraws what nobody took.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kw {

class ThreadShare {
 public:
  // Tasks of a lower rank are taken first: a model's files ahead of the next model (the
  // largest models, started first, are the batch's end otherwise), the next model ahead of the
  // frames of one animation (fine-grained work that the caller does alone when it must).
  enum class Rank : uint8_t { Files, Models, Frames };
  static constexpr size_t kRanks = 3;

  explicit ThreadShare(unsigned threads);
  // Ends once every task taken has ended; the tasks still queued are dropped.
  ~ThreadShare();
  ThreadShare(const ThreadShare&) = delete;
  ThreadShare& operator=(const ThreadShare&) = delete;

  unsigned Size() const { return static_cast<unsigned>(threads_.size()); }

  // Queues `task`; the ticket withdraws it.
  uint64_t Submit(Rank rank, std::function<void()> task);
  // True when the task was still queued (it never runs); false when a thread has taken it.
  bool Withdraw(uint64_t ticket);

 private:
  struct Queued {
    uint64_t ticket;
    std::function<void()> task;
  };
  void Loop();

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Queued> queues_[kRanks];
  uint64_t nextTicket_ = 1;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kw
