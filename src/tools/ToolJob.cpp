// RunToolJob on a std::thread and the responsive wait of WaitForToolJob.
#include "tools/ToolJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "common/Prompts.h"

namespace kw {
namespace {

// Raised and lowered by WaitForToolJob on the waiting thread. A count rather than a flag, so one
// wait that ends doesn't hide another still under way.
std::atomic<int> g_jobsRunning{0};

// What the worker hands to the waiting thread: the output not yet delivered, and the end.
struct WorkerChannel {
  std::mutex mutex;
  std::condition_variable ended;
  std::string pending;
  bool done = false;
};

// A Prompts used when the caller gave none: the message still reaches someone.
class StderrPrompts : public Prompts {
 public:
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon,
                    PromptButtons) override {
    // The precision arguments are needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
    return PromptAnswer::Ok;
  }
};

}  // namespace

void RunToolJob(ToolJob& job, const ToolOutputObserver& observer) {
  StderrPrompts fallback;
  ToolRunner runner(job.prompts ? *job.prompts : fallback);
  runner.SetOutputObserver(observer);
  job.status = runner.Run(job.command, job.output);
}

bool ToolJobRunning() {
  return g_jobsRunning.load() > 0;
}

void WaitForToolJob(ToolJob& job, ToolProgress* progress, const LiveOutputCallback& onOutput) {
  WorkerChannel channel;
  ++g_jobsRunning;
  // The lambda holds job and channel by reference, so the join below must come before this
  // function returns. Of onOutput it takes only whether one was given: the callback itself runs on
  // the waiting thread.
  std::thread worker([&job, &channel, live = static_cast<bool>(onOutput)] {
    ToolOutputObserver observer;
    if (live)
      observer = [&channel](std::string_view chunk) {
        std::lock_guard lock(channel.mutex);
        channel.pending.append(chunk);
      };
    RunToolJob(job, observer);
    // Taken only after the run has returned, so each chunk is in pending before done becomes true.
    std::lock_guard lock(channel.mutex);
    channel.done = true;
    channel.ended.notify_all();
  });

  if (progress) {
    progress->SetRange(0, 100);
    progress->SetPosition(0);
  }
  int sweep = 1;
  std::string soFar;
  for (;;) {
    std::string fresh;
    bool done;
    {
      std::unique_lock lock(channel.mutex);
      // Only the end of the run wakes this early. New chunks don't notify, so they are picked up
      // when the 10 ms have passed.
      channel.ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return channel.done; });
      // Read under the same lock as the swap: once done is seen, fresh holds the last output, and
      // it is delivered before the loop is left.
      done = channel.done;
      fresh.swap(channel.pending);
    }
    // Outside the lock, so a slow callback doesn't hold up the worker's next append.
    if (!fresh.empty() && onOutput) {
      soFar += fresh;
      onOutput(fresh, soFar);
    }
    if (done) break;
    if (progress) progress->SetPosition(sweep);
    if (++sweep > 100) sweep = 0;
    if (QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  worker.join();
  --g_jobsRunning;
  if (progress) progress->SetPosition(100);
}

}  // namespace kw
