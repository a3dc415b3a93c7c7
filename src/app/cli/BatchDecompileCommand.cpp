// `kilnworks decompile SOURCE [GLOB...] [MORE...] -o DIR [--jobs N] [--report FILE]
// [--skip-existing] [--no-weights] [--keep-rotations] [--exact]`: every model of folders
// (searched below), VPK/GMA archives (the patterns after one choose among its models) and .mdl
// files, each into a folder of its own under DIR that mirrors its path. One line per model as it
// ends, on stdout; a progress bar below them on stderr when that is a terminal (so that stdout
// holds the results alone, and a run whose stdout goes to a file still shows it); then the
// failures by reason. --jobs is the batch's whole thread count (default: the cores the process may
// use). Exit 0 when every model was decompiled (or skipped), 1 when any failed or Ctrl-C stopped
// it.
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/BatchDecompile.h"
#include "app/cli/Command.h"
#include "app/cli/DecompileChoices.h"
#include "app/cli/OutputFolder.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/batch/BatchInputs.h"
#include "decompiler/batch/BatchReport.h"
#include "decompiler/batch/BatchRun.h"

namespace kw::cli {
namespace {

// Ctrl-C stops the batch as the window's Stop does: the models in flight end at their next
// step, none is started, and the summary and the report still say where the run stood, so
// that --skip-existing resumes it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
extern "C" void OnInterrupt(int) {
  interrupted.store(true);
}

struct BatchArguments {
  std::vector<std::string> inputs;
  std::string report;
  BatchOptions options;
};

// Empty error text on success.
std::string ReadArguments(const ParsedArgs& args, BatchArguments& out) {
  out.inputs = args.Operands();
  out.report = args.Value("--report");
  if (args.Has("--report") && !ReportFormatOf(out.report))
    return "--report takes a .json or .csv file, not " + out.report;
  out.options.threads = static_cast<unsigned>(args.Number("--jobs"));  // the table's range
  out.options.skipExisting = args.Has("--skip-existing");
  out.options.jobOptions = DecompileChoicesOf(args);
  out.options.outputFolder = args.Value("-o");
  return {};
}

bool StderrIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

// The bar drawn under the verdict lines on a terminal; redrawn after each line.
class ProgressLine {
 public:
  explicit ProgressLine(size_t total) : total_(total), shown_(StderrIsTerminal()) {}
  void Clear() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }
  void Draw(size_t ended) {
    if (!shown_) return;
    constexpr size_t kWidth = 40;
    const size_t filled = total_ == 0 ? kWidth : ended * kWidth / total_;
    std::string bar(filled, '#');
    bar.append(kWidth - filled, '.');
    std::fprintf(stderr, "[%s] %zu/%zu", bar.c_str(), ended, total_);
    std::fflush(stderr);
  }

 private:
  size_t total_;
  bool shown_;
};

std::string VerdictLine(const BatchModel& model, const BatchOutcome& outcome, size_t ended,
                        size_t total) {
  const int width = static_cast<int>(std::to_string(total).size());
  char counter[64];
  std::snprintf(counter, sizeof counter, "[%*zu/%zu] ", width, ended, total);
  std::string line = counter + model.name + ": ";
  switch (outcome.verdict) {
    case BatchVerdict::Decompiled:
      line += "decompiled (" + std::to_string(outcome.files) + " files)";
      break;
    case BatchVerdict::Skipped:
      line += "skipped (" + std::to_string(outcome.files) + " files there already)";
      break;
    case BatchVerdict::Failed:
      line += "FAILED: " + outcome.reason;
      break;
    case BatchVerdict::Stopped:
      line += "stopped";
      break;
  }
  return line;
}

void PrintSummary(const std::vector<BatchModel>& models,
                  const std::vector<BatchOutcome>& outcomes) {
  size_t counts[4] = {};
  for (const BatchOutcome& o : outcomes) ++counts[static_cast<int>(o.verdict)];
  std::printf("%zu models: %zu decompiled, %zu failed, %zu skipped", models.size(),
              counts[static_cast<int>(BatchVerdict::Decompiled)],
              counts[static_cast<int>(BatchVerdict::Failed)],
              counts[static_cast<int>(BatchVerdict::Skipped)]);
  if (size_t stopped = counts[static_cast<int>(BatchVerdict::Stopped)]; stopped != 0)
    std::printf(", %zu stopped", stopped);
  std::printf("\n");
  for (const ReasonGroup& group : GroupFailures(outcomes)) {
    std::printf("FAILED (%zu): %s\n", group.models.size(), group.kind.c_str());
    for (size_t i : group.models)
      std::printf("  %s: %s\n", models[i].name.c_str(), outcomes[i].reason.c_str());
  }
}

}  // namespace

bool IsBatchDecompile(const ParsedArgs& args) {
  if (args.Has("--report") || args.Has("--skip-existing")) return true;
  for (const std::string& operand : args.Operands())
    if (IsBatchSource(operand)) return true;
  return false;
}

int RunBatchDecompile(const ParsedArgs& args) {
  BatchArguments parsed;
  if (std::string problem = ReadArguments(args, parsed); !problem.empty())
    return ReportUsageError("decompile", problem);
  BatchInputs inputs = ExpandBatchInputs(parsed.inputs);
  for (const std::string& problem : inputs.problems)
    std::fprintf(stderr, "decompile: %s\n", problem.c_str());
  if (!MakeOutputFolder(parsed.options.outputFolder, "decompile")) return kExitFailed;

  parsed.options.stopRequested = [] { return interrupted.load(); };
  std::signal(SIGINT, OnInterrupt);
  const size_t total = inputs.models.size();
  ProgressLine bar(total);
  bar.Draw(0);
  const std::vector<BatchOutcome> outcomes = RunBatch(
      inputs.models, parsed.options, [&](size_t model, const BatchOutcome& outcome, size_t ended) {
        bar.Clear();
        std::printf("%s\n", VerdictLine(inputs.models[model], outcome, ended, total).c_str());
        std::fflush(stdout);  // before the bar, when both go to one terminal
        bar.Draw(ended);
      });
  std::signal(SIGINT, SIG_DFL);
  bar.Clear();
  PrintSummary(inputs.models, outcomes);

  bool allGood = inputs.problems.empty();
  for (const BatchOutcome& o : outcomes)
    if (o.verdict == BatchVerdict::Failed || o.verdict == BatchVerdict::Stopped) allGood = false;
  if (!parsed.report.empty()) {
    if (Status written = WriteBatchReport(parsed.report, inputs.models, outcomes); !written) {
      std::fprintf(stderr, "decompile: the report was not written: %s\n", written.error().c_str());
      allGood = false;
    }
  }
  std::fflush(stdout);
  return allGood ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
