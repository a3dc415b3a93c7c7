// Page tests start jobs that end later: this runs the event loop until no job under a widget
// runs (a minute at most, so that a fault fails the test instead of hanging it).
#pragma once

#include <QObject>
#include <QSignalSpy>

#include "tools/Job.h"

namespace kw::test {

inline bool WaitForJobs(QObject* root) {
  for (Job* job : root->findChildren<Job*>()) {
    if (!job->IsRunning()) continue;
    QSignalSpy finished(job, &Job::Finished);
    if (!finished.wait(60000)) return false;
  }
  return true;
}

}  // namespace kw::test
