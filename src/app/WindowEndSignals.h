// SIGTERM and SIGINT while the window is open: the window is told to end (its jobs are stopped,
// each tool with everything it started, without asking), and once it has closed the program
// ends by the same signal. Without this a window ended by a logout or a kill left its studiomdl
// running: the tools sit in process groups of their own and see no signal meant for the window.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/cli/EndRequests.h"

class QSocketNotifier;

namespace kw {

class WindowEndSignals : public QObject {
  Q_OBJECT
 public:
  // Catches the signals until destroyed; `endWindow` runs on the event loop when one comes.
  explicit WindowEndSignals(std::function<void()> endWindow, QObject* parent = nullptr);
  ~WindowEndSignals() override;

  // The signal that came, or 0.
  int Received() const { return ends_.Received(); }
  // Ends the program by the signal that came; returns only when none came.
  void EndLikeTheSignal() { ends_.EndLikeTheSignal(); }

 private:
  cli::EndRequests ends_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kw
