// Job: the worker thread, and the hand-over of output and verdict to the owner's thread. Output
// piles up under a lock; one queued call is posted when the pile goes from empty to not empty,
// so a tool that prints a line at a time does not flood the owner's event queue. A pile past
// kMostPending makes the worker wait until the owner has taken it (and so the tool, on its full
// pipe), so a tool that prints faster than the window shows cannot fill the memory.
#include "tools/Job.h"

#include <QMetaObject>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "common/Prompts.h"
#include "tools/GuiThreadPrompts.h"

namespace kw {

namespace {

constexpr size_t kMostPending = 4 * 1024 * 1024;

}  // namespace

class Job::Control : public JobControl {
 public:
  Control(Job& job, Prompts& prompts) : job_(job), prompts_(prompts) {}

  void Output(std::string_view text) override { Append(text, false); }
  void Progress(std::string_view line) override { Append(line, true); }
  Prompts& JobPrompts() override { return prompts_; }

  struct Pending {
    std::string text;
    std::vector<std::string> progress;  // the progress lines within text
  };
  Pending TakePending() {
    std::lock_guard lock(mutex_);
    Pending taken;
    taken.text.swap(pending_.text);
    taken.progress.swap(pending_.progress);
    taken_.notify_all();
    return taken;
  }

  // The owner goes away: output is dropped from now on, and a worker waiting to hand some over
  // goes on.
  void Close() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    taken_.notify_all();
  }

  JobVerdict verdict;

 private:
  // Progress lines travel in the log's own pile, so that they reach the owner with their text.
  void Append(std::string_view text, bool progress) {
    if (text.empty()) return;
    bool post;
    {
      std::unique_lock lock(mutex_);
      taken_.wait(lock, [&] { return pending_.text.size() < kMostPending || closing_; });
      if (closing_) return;
      post = pending_.text.empty();
      pending_.text.append(text);
      if (progress) pending_.progress.emplace_back(text);
    }
    if (post) QMetaObject::invokeMethod(&job_, [job = &job_] { job->DeliverOutput(); });
  }

  Job& job_;
  Prompts& prompts_;
  std::mutex mutex_;
  std::condition_variable taken_;
  Pending pending_;
  bool closing_ = false;
};

Job::Job(Prompts& prompts, QObject* parent)
    : QObject(parent), prompts_(std::make_unique<GuiThreadPrompts>(prompts, this)) {}

Job::~Job() {
  if (!worker_.joinable()) return;
  prompts_->SetClosing();
  control_->Close();
  control_->RequestStop();
  worker_.join();
}

bool Job::Start(Work work) {
  if (running_) return false;
  running_ = true;
  control_ = std::make_unique<Control>(*this, *prompts_);
  Control* control = control_.get();
  worker_ = std::thread([this, control, work = std::move(work)] {
    control->verdict = work(*control);
    QMetaObject::invokeMethod(this, [this] { DeliverEnd(); });
  });
  return true;
}

void Job::Stop() {
  if (running_) control_->RequestStop();
}

void Job::DeliverOutput() {
  if (!control_) return;
  Control::Pending taken = control_->TakePending();
  if (!taken.text.empty()) emit Output(taken.text);
  for (const std::string& line : taken.progress) emit Progress(line);
}

void Job::DeliverEnd() {
  worker_.join();
  DeliverOutput();
  verdict_ = control_->verdict;
  // A stop asked for after the work had judged its evidence changes nothing: the verdict stands.
  running_ = false;
  emit Finished(verdict_);
}

}  // namespace kw
