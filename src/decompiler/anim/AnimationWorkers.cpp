// The job's worker pool: a generation counter hands each Run to the helpers, which take task
// numbers from a shared counter; Run returns once every task has ended and every helper that
// joined it has left, so no helper can touch a finished Run's task.
#include "decompiler/anim/AnimationWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kw {

struct AnimationWorkers::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  const std::function<void(size_t)>* task = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  size_t finished = 0;
  unsigned active = 0;  // helpers inside the current Run
  uint64_t generation = 0;
  bool stop = false;
  std::vector<std::thread> threads;

  size_t RunTasks(const std::function<void(size_t)>& t, size_t n) {
    size_t ran = 0;
    for (size_t i = next.fetch_add(1); i < n; i = next.fetch_add(1)) {
      t(i);
      ++ran;
    }
    return ran;
  }

  void HelperLoop() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || generation != seen; });
      if (stop) return;
      seen = generation;
      const std::function<void(size_t)>* t = task;
      if (!t) continue;  // woke after that Run had ended
      const size_t n = count;
      ++active;
      lock.unlock();
      const size_t ran = RunTasks(*t, n);
      lock.lock();
      finished += ran;
      --active;
      done.notify_all();
    }
  }
};

AnimationWorkers::AnimationWorkers(unsigned threads) : state_(std::make_unique<State>()) {
  for (unsigned i = 0; i < threads; ++i)
    state_->threads.emplace_back([s = state_.get()] { s->HelperLoop(); });
}

AnimationWorkers::~AnimationWorkers() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  for (std::thread& t : state_->threads) t.join();
}

unsigned AnimationWorkers::Size() const {
  return static_cast<unsigned>(state_->threads.size()) + 1;
}

void AnimationWorkers::Run(size_t count, const std::function<void(size_t)>& task) {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.task = &task;
    s.count = count;
    s.next = 0;
    s.finished = 0;
    ++s.generation;
  }
  s.wake.notify_all();
  const size_t ran = s.RunTasks(task, count);
  std::unique_lock lock(s.mutex);
  s.finished += ran;
  s.done.wait(lock, [&] { return s.finished == s.count && s.active == 0; });
  s.task = nullptr;
}

unsigned AnimationWorkers::DefaultHelpers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores - 1, 7u);
}

}  // namespace kw
