// The job's worker pool: a generation counter hands each run to the helpers, which then take part
// in it. A run returns once its tasks have ended, without waiting for the helpers to leave it;
// what a late helper still reads is shared with it, and it finds no task left to start (or, in
// the text stream, goes on with a prepared run).
#include "decompiler/work/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/Platform.h"
#include "decompiler/work/ThreadShare.h"

namespace kw {
namespace {

// Texts made ahead of the one being written, per thread: enough that no thread waits for a slot
// while the caller writes, few enough that a window of an animation stays small in memory.
constexpr size_t kTextsAheadPerThread = 4;

// Helpers that can take part in `tasks` tasks beside the caller, who takes one itself: most
// animation files are one task, and waking seven helpers for each cost the caller more than
// the file (28 of the 33 files of an animated prop).
size_t HelpersFor(size_t tasks) {
  return tasks == 0 ? 0 : tasks - 1;
}

}  // namespace

struct WorkerPool::State {
  std::mutex mutex;
  std::condition_variable wake;
  // What a helper does in the current run; shared, so that a helper still leaving a run that
  // has ended holds what it reads.
  std::shared_ptr<const std::function<void()>> helperPart;
  std::atomic<uint64_t> generation{0};  // changed under the mutex
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  std::shared_ptr<TextStream> stream;  // RunInOrder's texts, kept from run to run
  // With shared threads: the helpers' count, and this run's tasks on them.
  ThreadShare* share = nullptr;
  unsigned shareHelpers = 0;
  std::vector<uint64_t> tickets;

  // A helper that has ended its part parks on the condition variable at once: one that looked
  // for the next run by yielding burnt a core (18,704 yields for one animation library) that
  // the other models of a batch could use.
  void HelperLoop() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || generation != seen; });
      if (stop) return;
      seen = generation;
      std::shared_ptr<const std::function<void()>> part = helperPart;
      if (!part) continue;  // woke after that run had ended
      lock.unlock();
      (*part)();
      part.reset();
      lock.lock();
    }
  }

  // Hands `part` to every helper that wakes before End(), or to at most `useful` shared ones. A
  // run's caller does not wait for the helpers to leave it: one that the system has set aside
  // would hold up the whole job.
  void Start(std::function<void()> part, size_t useful) {
    if (useful == 0) return;  // the caller makes every task itself
    if (share) {
      auto shared = std::make_shared<const std::function<void()>>(std::move(part));
      const size_t helpers = std::min<size_t>(shareHelpers, useful);
      for (size_t i = 0; i < helpers; ++i)
        tickets.push_back(share->Submit(ThreadShare::Rank::Frames, [shared] { (*shared)(); }));
      return;
    }
    {
      std::lock_guard lock(mutex);
      helperPart = std::make_shared<const std::function<void()>>(std::move(part));
      ++generation;
    }
    wake.notify_all();
  }
  void End() {
    if (share) {
      for (const uint64_t ticket : tickets) share->Withdraw(ticket);
      tickets.clear();
      return;
    }
    std::lock_guard lock(mutex);
    helperPart.reset();
  }
};

// One Run: tasks are taken from a shared counter; the caller returns once every task has ended.
// A helper that comes late finds no task left and touches nothing of the caller's.
struct WorkerPool::Batch {
  const std::function<void(size_t)>& task;
  const size_t count;
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};
  std::mutex mutex;
  std::condition_variable allDone;

  Batch(size_t n, const std::function<void(size_t)>& t) : task(t), count(n) {}

  void Work() {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      task(i);
      if (finished.fetch_add(1) + 1 == count) {
        std::lock_guard lock(mutex);
        allDone.notify_all();
      }
    }
  }
  void AwaitAll() {
    std::unique_lock lock(mutex);
    allDone.wait(lock, [&] { return finished.load() == count; });
  }
};

WorkerPool::WorkerPool(unsigned threads, ThreadShare* share) : state_(std::make_unique<State>()) {
  state_->stream = std::make_shared<TextStream>((threads + 1) * kTextsAheadPerThread);
  if (share) {
    state_->share = share;
    state_->shareHelpers = threads;
    return;
  }
  for (unsigned i = 0; i < threads; ++i)
    state_->threads.emplace_back([s = state_.get()] { s->HelperLoop(); });
}

WorkerPool::~WorkerPool() {
  state_->stream->Drop();  // a prepared run that was never asked for
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  for (std::thread& t : state_->threads) t.join();
}

unsigned WorkerPool::Size() const {
  if (state_->share) return state_->shareHelpers + 1;
  return static_cast<unsigned>(state_->threads.size()) + 1;
}

void WorkerPool::Run(size_t count, const std::function<void(size_t)>& task) {
  state_->stream->Drop();  // helpers waiting in a prepared run come to this one
  auto batch = std::make_shared<Batch>(count, task);
  state_->Start([batch] { batch->Work(); }, HelpersFor(count));
  batch->Work();
  batch->AwaitAll();
  state_->End();
}

size_t WorkerPool::RunInOrder(size_t count, const ProduceText& produce,
                              const ConsumeText& consume) {
  // The caller's function, not owned: every task of this run ends before the call returns.
  const TextStream::Run run{
      count, std::shared_ptr<const ProduceText>(std::shared_ptr<const ProduceText>(), &produce)};
  return RunInOrder(run, consume, nullptr);
}

size_t WorkerPool::RunInOrder(const TextStream::Run& run, const ConsumeText& consume,
                              const TextStream::Run* prepare) {
  std::shared_ptr<TextStream> stream = state_->stream;
  state_->Start([stream] { stream->Help(); },
                HelpersFor(run.count + (prepare ? prepare->count : 0)));
  const size_t consumed = stream->ConsumeRun(run, consume, prepare);
  state_->End();
  return consumed;
}

unsigned WorkerPool::UsableCores() {
  return platform::UsableCores();
}

unsigned WorkerPool::DefaultHelpers() {
  const unsigned cores = UsableCores();
  return cores <= 1 ? 0 : std::min(cores - 1, 7u);
}

size_t RunInOrder(WorkerPool* workers, size_t count, const WorkerPool::ProduceText& produce,
                  const WorkerPool::ConsumeText& consume) {
  if (workers) return workers->RunInOrder(count, produce, consume);
  TextBlock text;
  for (size_t i = 0; i < count; ++i) {
    text.Clear();
    const Status problem = produce(i, text);
    if (!consume(i, text, problem)) return i + 1;
  }
  return count;
}

size_t RunInOrder(WorkerPool* workers, const TextStream::Run& run,
                  const WorkerPool::ConsumeText& consume, const TextStream::Run* prepare) {
  if (workers) return workers->RunInOrder(run, consume, prepare);
  return RunInOrder(nullptr, run.count, *run.produce, consume);
}

}  // namespace kw
