// JobControl: what a job's work sees of its job while it runs on the worker thread: where its log
// text goes, the prompts to reach the person through, whether it has been asked to stop, and how
// a child process it runs is ended when it is.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "common/JobVerdict.h"

namespace kw {

class Prompts;

class JobControl {
 public:
  virtual ~JobControl() = default;

  // Text for the job's log, in the order given ("\r\n" line ends).
  virtual void Output(std::string_view text) = 0;
  // A progress line: part of the log like any text, and told apart to whoever follows the job's
  // progress rather than its log.
  virtual void Progress(std::string_view line) { Output(line); }
  // Messages for the person; may be called from the worker thread.
  virtual Prompts& JobPrompts() = 0;

  bool StopRequested() const { return stopRequested_.load(); }
  // From any thread: raises the flag and runs the stop action, if one is set.
  void RequestStop();
  // While a child process runs, the action that ends it (and everything it started); an empty
  // function clears it. An action set after a stop was asked for runs at once.
  void SetStopAction(std::function<void()> action);

 private:
  std::atomic<bool> stopRequested_{false};
  std::mutex stopMutex_;
  std::function<void()> stopAction_;
};

// A job's work: runs on the worker thread and judges its own evidence.
using JobWork = std::function<JobVerdict(JobControl&)>;

// Work run on the calling thread: output goes to a callback (or is kept), prompts are used
// directly. The tests of the work functions use it.
class InlineJobControl : public JobControl {
 public:
  explicit InlineJobControl(Prompts& prompts, std::function<void(std::string_view)> onOutput = {})
      : prompts_(prompts), onOutput_(std::move(onOutput)) {}

  void Output(std::string_view text) override {
    output_.append(text);
    if (onOutput_) onOutput_(text);
  }
  void Progress(std::string_view line) override {
    progress_.append(line);
    Output(line);
  }
  Prompts& JobPrompts() override { return prompts_; }
  const std::string& output() const { return output_; }
  // The progress lines alone, in order.
  const std::string& progress() const { return progress_; }

 private:
  Prompts& prompts_;
  std::function<void(std::string_view)> onOutput_;
  std::string output_;
  std::string progress_;
};

}  // namespace kw
