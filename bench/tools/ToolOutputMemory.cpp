// Peak memory of a job whose tool prints a lot, shown in a log box as the window would: a figure,
// not a test. Usage: tool_output_memory FAKE-TOOLS-FOLDER [MEGABYTES]
// Prints the output size, the peak resident size of this process and the log box's kept size.
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/RecordingPrompts.h"
#include "tools/Job.h"
#include "tools/JobToolRun.h"
#include "uikit/JobLogView.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FAKE-TOOLS-FOLDER [MEGABYTES]\n", argv[0]);
    return 2;
  }
  const long megabytes = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1024;
  // 10 MB per step: lines of 99 letters and a CR LF, as a compiler's output would be.
  std::string script;
  for (long i = 0; i < megabytes / 10; ++i)
    script += "repeat:100000:" + std::string(98, 'x') + "\\r\\n;";
  script += "out:ERROR: the last line\\r\\n";
  setenv("KW_FAKE_SCRIPT", script.c_str(), 1);
  setenv("KW_FAKE_OUTPUT_FILE", "/dev/null", 1);

  kw::test::RecordingPrompts prompts;
  kw::Job job(prompts);
  kw::JobLogView view;
  kw::ToolCommand command(std::string(argv[1]) + "/studiomdl.exe");
  QObject::connect(&job, &kw::Job::Output, &view,
                   [&](const std::string& text) { view.AppendLogText(text); });
  std::string firstError;
  QEventLoop loop;
  QObject::connect(&job, &kw::Job::Finished, &loop, &QEventLoop::quit);
  job.Start([&](kw::JobControl& control) {
    kw::JobToolRun run = kw::RunToolInJob(control, command, {}, false);
    firstError = run.firstErrorLine;
    return kw::JobVerdict::Success("ran");
  });
  loop.exec();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "tool output: %ld MB\npeak resident size: %.1f MB\nlog kept: %.1f MB, left out: "
      "%.1f MB\nfirst error line: %s\n",
      megabytes, static_cast<double>(usage.ru_maxrss) / 1024.0,
      static_cast<double>(view.LogText().size()) / 1e6, static_cast<double>(view.LeftOut()) / 1e6,
      firstError.c_str());
  return 0;
}
