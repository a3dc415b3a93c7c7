// The job's worker pool: a generation counter hands each run to the helpers, which then take part
// in it; a run returns once the caller's part has ended and every helper that joined it has left,
// so no helper can touch a finished run's tasks.
#include "decompiler/anim/AnimationWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "common/DebugOutput.h"
#include "decompiler/DecompileContext.h"

namespace kw {
namespace {

// Texts made ahead of the one being written, per thread: enough that no thread waits for a slot
// while the caller writes, few enough that a window of an animation stays small in memory.
constexpr size_t kTextsAheadPerThread = 4;
// How long a helper that has ended its part looks for the next run before it sleeps.
constexpr std::chrono::microseconds kLookForNextRun{500};

}  // namespace

struct AnimationWorkers::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  const std::function<void()>* helperPart = nullptr;  // what a helper does in the current run
  unsigned active = 0;                                // helpers inside the current run
  std::atomic<uint64_t> generation{0};  // changed under the mutex, read without it while looking
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  std::vector<std::string> texts;  // RunInOrder's slots, kept from run to run

  // A job starts one run per animation file with little work between them; a helper that
  // looks for the next run for a moment before it sleeps saves the caller waking it, which
  // costs more than many a task.
  void AwaitNextRun(uint64_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kLookForNextRun;
    while (generation.load(std::memory_order_acquire) == seen && !stop.load() &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
  }

  void HelperLoop() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      if (generation == seen && !stop) {
        lock.unlock();
        AwaitNextRun(seen);
        lock.lock();
      }
      wake.wait(lock, [&] { return stop || generation != seen; });
      if (stop) return;
      seen = generation;
      const std::function<void()>* part = helperPart;
      if (!part) continue;  // woke after that run had ended
      ++active;
      lock.unlock();
      (*part)();
      lock.lock();
      --active;
      done.notify_all();
    }
  }

  // Runs helperPart on each helper that wakes while the run lasts and callerPart on the calling
  // thread; returns when callerPart has ended and every helper has left helperPart.
  void Engage(const std::function<void()>& helper, const std::function<void()>& caller) {
    {
      std::lock_guard lock(mutex);
      helperPart = &helper;
      ++generation;
    }
    wake.notify_all();
    caller();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return active == 0; });
    helperPart = nullptr;
  }
};

// One RunInOrder: tasks are claimed in rising order, at most `ahead` beyond the last consumed
// one, so the text of task i can live in slot i % ahead. Everything below `mutex` is guarded by
// it; texts are touched only by the thread that claimed their task or, once made, by the caller.
struct AnimationWorkers::Ordered {
  const ProduceText& produce;
  std::vector<std::string>& texts;
  const size_t ahead;
  std::vector<size_t> made;  // per slot: 1 + the task whose text it holds
  size_t end;                // the count, or fewer once consume has ended the run
  size_t next = 0;           // the first task not yet claimed
  size_t consumed = 0;       // tasks handed to consume; their slots are free again
  std::mutex mutex;
  std::condition_variable madeOne;   // the caller waits for the text it is to write next
  std::condition_variable roomMade;  // helpers wait for a free slot
  bool callerWaits = false;
  unsigned helpersWaiting = 0;

  Ordered(size_t count, const ProduceText& p, std::vector<std::string>& t)
      : produce(p), texts(t), ahead(t.size()), made(t.size(), 0), end(count) {}

  bool Claimable() const { return next < end && next < consumed + ahead; }

  // Claims the next task and makes its text outside the lock.
  void MakeNext(std::unique_lock<std::mutex>& lock) {
    const size_t i = next++;
    std::string& text = texts[i % ahead];
    lock.unlock();
    text.clear();
    produce(i, text);
    lock.lock();
    made[i % ahead] = i + 1;
    if (callerWaits) madeOne.notify_one();
  }

  void Help() {
    std::unique_lock lock(mutex);
    while (next < end) {
      if (Claimable()) {
        MakeNext(lock);
      } else {
        ++helpersWaiting;
        roomMade.wait(lock);
        --helpersWaiting;
      }
    }
  }

  // The caller's part: each text in turn to consume, making texts itself while it would wait.
  size_t ConsumeAll(const ConsumeText& consume) {
    std::unique_lock lock(mutex);
    size_t j = 0;
    while (j < end) {
      while (made[j % ahead] != j + 1) {
        if (Claimable()) {
          MakeNext(lock);
        } else {
          callerWaits = true;
          madeOne.wait(lock);
          callerWaits = false;
        }
      }
      lock.unlock();
      const bool goOn = consume(j, texts[j % ahead]);
      lock.lock();
      consumed = ++j;
      if (!goOn) end = j;
      if (helpersWaiting) roomMade.notify_all();
    }
    return j;
  }
};

AnimationWorkers::AnimationWorkers(unsigned threads) : state_(std::make_unique<State>()) {
  state_->texts.resize((threads + 1) * kTextsAheadPerThread);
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
  std::atomic<size_t> next{0};
  const std::function<void()> part = [&] {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) task(i);
  };
  state_->Engage(part, part);
}

size_t AnimationWorkers::RunInOrder(size_t count, const ProduceText& produce,
                                    const ConsumeText& consume) {
  Ordered run(count, produce, state_->texts);
  size_t consumed = 0;
  state_->Engage([&] { run.Help(); }, [&] { consumed = run.ConsumeAll(consume); });
  return consumed;
}

unsigned AnimationWorkers::DefaultHelpers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores - 1, 7u);
}

AnimationWorkers* JobWorkers(DecompileContext& context) {
  if (DebugOutputEnabled()) return nullptr;
  if (!context.animationWorkers) {
    const unsigned helpers = AnimationWorkers::DefaultHelpers();
    if (helpers == 0) return nullptr;
    context.animationWorkers = std::make_shared<AnimationWorkers>(helpers);
  }
  return context.animationWorkers.get();
}

size_t RunInOrder(AnimationWorkers* workers, size_t count,
                  const AnimationWorkers::ProduceText& produce,
                  const AnimationWorkers::ConsumeText& consume) {
  if (workers) return workers->RunInOrder(count, produce, consume);
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text.clear();
    produce(i, text);
    if (!consume(i, text)) return i + 1;
  }
  return count;
}

}  // namespace kw
