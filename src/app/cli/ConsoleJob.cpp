/*
 * Runs a job to its end by connecting its signals to the log stream and a local event loop,
 * starting it, and leaving the loop when it finishes.
 */
#include "app/cli/ConsoleJob.h"

#include <QEventLoop>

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
  job.Start(work);
  loop.exec();
  // Ends an unfinished last log line, so that the verdict starts on its own line.
  if (!atLineStart) PrintLogPiece("\n", logStream);
  PrintVerdict(job.LastVerdict());
  return job.LastVerdict();
}

void PrintVerdict(const JobVerdict& verdict) {
  std::fprintf(stderr, "%s\n", verdict.Line().c_str());
  std::fflush(stderr);
}

}  // namespace kw::cli
