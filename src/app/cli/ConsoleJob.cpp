#include "app/cli/ConsoleJob.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include <cstdio>

#include "app/cli/EndRequests.h"
#include "app/cli/TerminalText.h"
#include "tools/Job.h"

namespace kw::cli {

JobVerdict RunConsoleJob(const JobWork& work, Prompts& prompts) {
  Job job(prompts);
  QEventLoop loop;
  bool atLineStart = true;
  QObject::connect(&job, &Job::Output, [&](const std::string& text) {
    PrintLogPiece(text);
    atLineStart = text.back() == '\n';
  });
  QObject::connect(&job, &Job::Finished, &loop, &QEventLoop::quit);
  EndRequests ends;
  QSocketNotifier signalled(ends.ReadableOnSignal(), QSocketNotifier::Read);
  QObject::connect(&signalled, &QSocketNotifier::activated, [&] {
    ends.Drain();
    job.Stop();
  });
  job.Start(work);
  loop.exec();
  if (!atLineStart) PrintLogPiece("\n");
  PrintVerdict(job.LastVerdict());
  ends.EndLikeTheSignal();
  return job.LastVerdict();
}

}  // namespace kw::cli
