#include "app/cli/ConsoleJob.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include "app/cli/EndRequests.h"

#include "app/cli/ModelCompileCli.h"
#include "tools/Job.h"

namespace kw::cli {

JobVerdict RunConsoleJob(const JobWork& work, Prompts& prompts, std::FILE* logStream) {
  Job job(prompts);
  QEventLoop loop;
  bool atLineStart = true;
  QObject::connect(&job, &Job::Output, [&](const std::string& text) {
    PrintLogPiece(text, logStream);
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
  if (!atLineStart) PrintLogPiece("\n", logStream);
  PrintVerdict(job.LastVerdict());
  ends.EndLikeTheSignal();
  return job.LastVerdict();
}

void PrintVerdict(const JobVerdict& verdict) {
  std::fprintf(stderr, "%s\n", verdict.Line().c_str());
  std::fflush(stderr);
}

}  // namespace kw::cli
