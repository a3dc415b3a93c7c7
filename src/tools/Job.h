// Job: one long piece of work (a tool run, a decompile, a material compile over its rows, a VTF
// export) run on a worker thread. Its log text and its end reach the thread that owns the job by
// queued calls, delivered as the signals Output and Finished; the owner never waits for it. A job
// runs one piece of work at a time: Start refuses a second one instead of queueing it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/JobControl.h"
#include "common/JobVerdict.h"

namespace kw {

class GuiThreadPrompts;
class Prompts;

class Job : public QObject {
  Q_OBJECT
 public:
  using Work = JobWork;

  // The work's messages go to prompts, shown on the owner's thread.
  explicit Job(Prompts& prompts, QObject* parent = nullptr);
  // A job still running is stopped and waited for; its pending messages are answered unseen.
  ~Job() override;

  // Starts the work on a worker thread. Returns false, and starts nothing, while a job runs.
  bool Start(Work work);
  // Asks the running work to end: a tool it runs is ended with everything it started, and the
  // verdict says "stopped". Does nothing when no job runs.
  void Stop();
  bool IsRunning() const { return running_; }
  // The verdict of the job that ended last.
  const JobVerdict& LastVerdict() const { return verdict_; }

 signals:
  // Log text of the running job, in order, on the owner's thread.
  void Output(const std::string& text);
  // Each progress line of the job (JobControl::Progress), right after the Output that holds it.
  void Progress(const std::string& line);
  // The job has ended; IsRunning() is false again. Emitted after its last Output.
  void Finished(const kw::JobVerdict& verdict);

 private:
  class Control;

  void DeliverOutput();
  void DeliverEnd();

  std::unique_ptr<GuiThreadPrompts> prompts_;
  std::unique_ptr<Control> control_;
  std::thread worker_;
  bool running_ = false;
  JobVerdict verdict_;
};

}  // namespace kw
