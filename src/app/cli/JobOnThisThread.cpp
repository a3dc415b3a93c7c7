// RunJobOnThisThread: a thread of its own waits on the end signals' pipe, since the stop request
// (a lock, the stop action) cannot be made from the signal handler itself.
#include "app/cli/JobOnThisThread.h"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/cli/EndRequests.h"
#include "app/cli/TerminalText.h"

namespace kw::cli {
namespace {

// The log printed as it comes, nothing kept; pieces from several threads are printed whole.
class PrintingControl : public JobControl {
 public:
  explicit PrintingControl(Prompts& prompts) : prompts_(prompts) {}

  void Output(std::string_view text) override {
    if (text.empty()) return;
    std::lock_guard lock(mutex_);
    PrintLogPiece(text);
    atLineStart_ = text.back() == '\n';
  }
  Prompts& JobPrompts() override { return prompts_; }
  bool AtLineStart() const { return atLineStart_; }

 private:
  Prompts& prompts_;
  std::mutex mutex_;
  bool atLineStart_ = true;
};

// Until the job has ended: each end signal asks the job to stop.
void WatchEndSignals(const EndRequests& ends, const std::atomic<bool>& ended, JobControl& job) {
  pollfd readable{ends.ReadableOnSignal(), POLLIN, 0};
  while (!ended.load()) {
    if (::poll(&readable, 1, -1) < 0 && errno != EINTR) return;
    ends.Drain();
    if (!ended.load() && ends.Received() != 0) job.RequestStop();
  }
}

}  // namespace

JobVerdict RunJobOnThisThread(const JobWork& work, Prompts& prompts) {
  PrintingControl control(prompts);
  EndRequests ends;
  std::atomic<bool> ended{false};
  std::thread watcher;
  if (ends.ReadableOnSignal() >= 0)
    watcher = std::thread([&] { WatchEndSignals(ends, ended, control); });
  const JobVerdict verdict = work(control);
  ended.store(true);
  if (watcher.joinable()) {
    ends.Wake();
    watcher.join();
  }
  if (!control.AtLineStart()) PrintLogPiece("\n");
  PrintVerdict(verdict);
  ends.EndLikeTheSignal();
  return verdict;
}

void PrintVerdict(const JobVerdict& verdict) {
  std::FILE* stream = verdict.Succeeded() ? stdout : stderr;
  std::fprintf(stream, "%s\n", verdict.Line().c_str());
  std::fflush(stream);
}

}  // namespace kw::cli
