// TasksAhead: each task runs once, by a helper or by the caller's Await, helpers pick the
// heaviest first, and tasks nobody began never run once the object goes.
#include "decompiler/work/TasksAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kw {
namespace {

TEST(TasksAhead, EveryTaskRunsOnceWhoeverRunsIt) {
  for (unsigned helpers : {0u, 1u, 3u, 16u}) {
    std::vector<std::atomic<int>> runs(50);
    std::vector<std::function<void()>> tasks;
    for (auto& r : runs) tasks.push_back([&r] { ++r; });
    TasksAhead ahead(std::move(tasks), std::vector<uint64_t>(50, 1), helpers);
    for (size_t i = 0; i < ahead.size(); ++i) {
      ahead.Await(i);
      EXPECT_EQ(runs[i].load(), 1) << "helpers " << helpers << ", task " << i;
    }
    ahead.Await(7);  // a second wait runs nothing again
    for (auto& r : runs) EXPECT_EQ(r.load(), 1) << "helpers " << helpers;
  }
}

TEST(TasksAhead, WithoutHelpersTasksRunOnTheCallerInItsOrder) {
  std::vector<int> order;
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::function<void()>> tasks;
  for (int i = 0; i < 4; ++i)
    tasks.push_back([&order, i, caller] {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      order.push_back(i);
    });
  {
    TasksAhead ahead(std::move(tasks), {1, 9, 5, 3}, 0);
    ahead.Await(2);
    ahead.Await(0);
    EXPECT_EQ(order, (std::vector<int>{2, 0}));
  }
  EXPECT_EQ(order, (std::vector<int>{2, 0}));  // 1 and 3 were never asked for
}

TEST(TasksAhead, AHelperTakesTheHeaviestFirst) {
  std::mutex mutex;
  std::condition_variable allRan;
  std::vector<int> order;
  std::vector<std::function<void()>> tasks;
  for (int i = 0; i < 5; ++i)
    tasks.push_back([&, i] {
      std::lock_guard lock(mutex);
      order.push_back(i);
      allRan.notify_all();
    });
  TasksAhead ahead(std::move(tasks), {2, 7, 2, 9, 1}, 1);
  {
    std::unique_lock lock(mutex);
    allRan.wait(lock, [&] { return order.size() == 5; });
  }
  // Heaviest first; equal weights keep their order.
  EXPECT_EQ(order, (std::vector<int>{3, 1, 0, 2, 4}));
}

TEST(TasksAhead, AwaitWaitsForTheHelperThatHasTheTask) {
  std::atomic<bool> started{false}, release{false}, ended{false};
  std::vector<std::function<void()>> tasks;
  tasks.push_back([&] {
    started = true;
    while (!release) std::this_thread::yield();
    ended = true;
  });
  TasksAhead ahead(std::move(tasks), {1}, 1);
  while (!started) std::this_thread::yield();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  ahead.Await(0);
  EXPECT_TRUE(ended);
  releaser.join();
}

// Each task a helper ends holds an open file until it is awaited: with a bound, helpers stop
// there while the caller awaits nothing, and go on as it takes tasks back.
TEST(TasksAhead, HelpersHoldNoMoreThanTheBound) {
  constexpr size_t kBound = 3;
  std::mutex mutex;
  std::condition_variable ran;
  size_t byHelpers = 0;
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::function<void()>> tasks;
  for (int i = 0; i < 20; ++i)
    tasks.push_back([&] {
      if (std::this_thread::get_id() == caller) return;
      std::lock_guard lock(mutex);
      ++byHelpers;
      ran.notify_all();
    });
  TasksAhead ahead(std::move(tasks), std::vector<uint64_t>(20, 1), 4, kBound);
  {
    std::unique_lock lock(mutex);
    ran.wait(lock, [&] { return byHelpers == kBound; });
  }
  // Time for a helper past the bound to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(byHelpers, kBound);
  }
  for (size_t i = 0; i < ahead.size(); ++i) ahead.Await(i);
  ahead.Await(0);  // a second wait gives nothing back twice
  std::lock_guard lock(mutex);
  EXPECT_GE(byHelpers, kBound);
  EXPECT_LE(byHelpers, size_t{20});
}

}  // namespace
}  // namespace kw
