// The shared threads take files before models before frames, a withdrawn task never runs, and
// the pool and the tasks ahead that run on them do every task once, even when every shared
// thread is busy elsewhere (whoever submitted then does the work itself).
#include "decompiler/work/ThreadShare.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "decompiler/work/TasksAhead.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

// Holds the share's threads until Open().
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  unsigned waiting = 0;

  void Hold() {
    std::unique_lock lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
  }
  void AwaitHeld(unsigned n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return waiting == n; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

// The gates are made before the share, so that they outlive its threads: a thread let through a
// gate may still be leaving it when the test ends (with winpthreads a mutex destroyed under it
// hung the thread, and the share's end waited for it for ever).
TEST(ThreadShare, FilesBeforeModelsBeforeFramesAndWithdrawnNeverRun) {
  Gate gate, last;
  ThreadShare share(1);
  share.Submit(ThreadShare::Rank::Models, [&] { gate.Hold(); });
  gate.AwaitHeld(1);
  std::mutex mutex;
  std::string order;
  auto mark = [&](char c) {
    return [&, c] {
      std::lock_guard lock(mutex);
      order += c;
    };
  };
  share.Submit(ThreadShare::Rank::Frames, mark('f'));
  share.Submit(ThreadShare::Rank::Models, mark('m'));
  const uint64_t dropped = share.Submit(ThreadShare::Rank::Files, mark('x'));
  share.Submit(ThreadShare::Rank::Files, mark('F'));
  share.Submit(ThreadShare::Rank::Models, mark('M'));
  EXPECT_TRUE(share.Withdraw(dropped));
  EXPECT_FALSE(share.Withdraw(dropped));  // gone already
  share.Submit(ThreadShare::Rank::Frames, [&] { last.Hold(); });
  gate.Open();
  last.AwaitHeld(1);
  last.Open();
  std::lock_guard lock(mutex);
  EXPECT_EQ(order, "FmMf");
}

// A share of `threads` threads, `busy` of them held by other work while the pool and the tasks
// ahead run on it.
void EveryTaskOnce(unsigned threads, unsigned busy) {
  Gate gate;
  ThreadShare share(threads);
  for (unsigned i = 0; i < busy; ++i) share.Submit(ThreadShare::Rank::Files, [&] { gate.Hold(); });
  gate.AwaitHeld(busy);
  const std::string what = std::to_string(threads) + " threads, " + std::to_string(busy) + " busy";
  {
    WorkerPool workers(3, &share);
    EXPECT_EQ(workers.Size(), 4u);
    for (size_t count : {0u, 1u, 7u, 500u}) {
      std::vector<std::atomic<int>> runs(count);
      workers.Run(count, [&](size_t i) { runs[i].fetch_add(1); });
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << what << ", task " << i;
    }
    std::vector<size_t> consumed;
    RunInOrder(
        &workers, 200,
        [](size_t i, TextBlock& text) {
          text.Append(std::to_string(i));
          return Ok();
        },
        [&](size_t i, TextBlock& text, const Status&) {
          EXPECT_EQ(std::string(text.view()), std::to_string(i)) << what;
          consumed.push_back(i);
          return true;
        });
    ASSERT_EQ(consumed.size(), 200u) << what;
    for (size_t i = 0; i < consumed.size(); ++i) EXPECT_EQ(consumed[i], i) << what;
  }
  std::vector<std::atomic<int>> runs(40);
  {
    std::vector<std::function<void()>> tasks;
    for (auto& r : runs) tasks.push_back([&r] { ++r; });
    TasksAhead ahead(std::move(tasks), std::vector<uint64_t>(40, 1), 4, 2, &share);
    for (size_t i = 0; i < 30; ++i) ahead.Await(i);  // the last ten are left to the helpers
  }
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(runs[i].load(), 1) << what << ", task " << i;
  for (size_t i = 30; i < runs.size(); ++i) EXPECT_LE(runs[i].load(), 1) << what << ", task " << i;
  gate.Open();
}

TEST(ThreadShare, PoolAndTasksAheadDoEveryTaskOnceWhateverIsFree) {
  for (const auto& [threads, busy] : {std::pair{1u, 0u}, {1u, 1u}, {4u, 0u}, {4u, 3u}, {8u, 8u}})
    EveryTaskOnce(threads, busy);
}

}  // namespace
}  // namespace kw
