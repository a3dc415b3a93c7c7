// SIGTERM and SIGINT while a command-line job runs: the job is stopped (its tool with everything
// the tool started, which sits in a process group of its own and never sees the terminal's
// Ctrl+C), and once it has ended the program ends by the same signal. Without this a stopped
// kilnworks left its studiomdl running.
#pragma once

#include <csignal>

namespace kw::cli {

class EndRequests {
 public:
  // Catches SIGTERM and SIGINT until destroyed (the earlier handlers come back then).
  EndRequests();
  ~EndRequests();
  EndRequests(const EndRequests&) = delete;
  EndRequests& operator=(const EndRequests&) = delete;

  // Becomes readable when a signal came; Drain() empties it.
  int ReadableOnSignal() const;
  void Drain() const;
  // Makes ReadableOnSignal() readable without a signal: wakes a thread that waits on it.
  void Wake() const;
  // The signal that came last, or 0.
  int Received() const;
  // Ends the program by the signal that came, with the default action restored; returns only
  // when none came.
  void EndLikeTheSignal();

 private:
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
  bool installed_ = false;
};

}  // namespace kw::cli
