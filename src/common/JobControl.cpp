/*
 * Pairs a stop flag with a mutex-guarded action, so a stop reaches the action whichever comes
 * first.
 */
#include "common/JobControl.h"

namespace kw {

void JobControl::RequestStop() {
  stopRequested_ = true;
  std::lock_guard lock(stopMutex_);
  if (stopAction_) stopAction_();
}

void JobControl::SetStopAction(std::function<void()> action) {
  std::lock_guard lock(stopMutex_);
  stopAction_ = std::move(action);
  if (stopAction_ && stopRequested_) stopAction_();
}

}  // namespace kw
