#include "decompiler/batch/BatchRun.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "common/Format.h"
#include "common/Paths.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/ThreadShare.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Keeps the first error box's text as the model's reason; a batch asks nobody anything.
class ReasonPrompts : public Prompts {
 public:
  PromptAnswer Show(std::string_view text, std::string_view, PromptIcon icon,
                    PromptButtons buttons) override {
    if (icon == PromptIcon::Error && firstError.empty()) firstError = text;
    return buttons == PromptButtons::Ok || buttons == PromptButtons::OkCancel ? PromptAnswer::Ok
                                                                              : PromptAnswer::No;
  }
  std::string firstError;
};

// One line: the reason is shown beside the model's name.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "; ";
    else
      out += c;
  }
  return out;
}

void CountOutput(const std::string& folder, BatchOutcome& outcome) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    ++outcome.files;
    outcome.bytes += static_cast<int64_t>(it->file_size(ec));
  }
}

BatchOutcome Decompile(const BatchModel& model, const BatchOptions& options, unsigned threads,
                       const std::shared_ptr<ThreadShare>& share) {
  BatchOutcome outcome;
  if (!model.refused.empty()) {
    outcome.verdict = BatchVerdict::Failed;
    outcome.reason = model.refused;
    return outcome;
  }
  const std::string folder = JoinPath(options.outputFolder, model.folder);
  if (options.skipExisting && HoldsCompleteOutput(folder)) {
    outcome.verdict = BatchVerdict::Skipped;
    CountOutput(folder, outcome);
    return outcome;
  }
  if (options.stopRequested && options.stopRequested()) {
    outcome.reason = "not started";
    return outcome;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    outcome.verdict = BatchVerdict::Failed;
    outcome.reason = "cannot create the folder " + folder + ": " + ec.message();
    return outcome;
  }
  DecompileJobParams params;
  params.mdlPath = model.mdlPath;
  params.outputDirectory = folder;
  params.options = options.jobOptions;
  // The job asks the caller's own question: the copy holds the caller's callable itself (its
  // reference to the flag), not a call of options.stopRequested, so a stop reaches the running
  // job in the one call, as a single decompile's does.
  params.stopRequested = options.stopRequested;
  params.threads = threads;
  params.share = share;
  params.files = model.files;
  JobLog log;
  ReasonPrompts prompts;
  const DecompileJobResult result = RunDecompileJob(params, log, prompts);
  if (result.stopped) {
    outcome.reason = "stopped";
  } else if (result.Succeeded()) {
    outcome.verdict = BatchVerdict::Decompiled;
  } else {
    outcome.verdict = BatchVerdict::Failed;
    if (!prompts.firstError.empty())
      outcome.reason = OneLine(prompts.firstError);
    else if (result.outcome.Failed())
      outcome.reason = result.outcome.FailureText();
    else
      outcome.reason = "the decompile ended early";
  }
  CountOutput(folder, outcome);
  // A model that wrote nothing leaves no empty folder behind (remove takes only an empty one).
  if (outcome.files == 0) fs::remove(folder, ec);
  return outcome;
}

// The threads a model may have in a batch, its own included: one for a small model, which
// gains nothing from helpers; else as many as it would use alone, within the batch's. They are
// tasks of the batch's threads, taken when no model is waiting, so the largest models (started
// first) are not the batch's end on one thread while the small ones share the rest.
unsigned ModelThreads(const BatchModel& model, unsigned batchThreads) {
  if (!WorthHelpers(std::max<int64_t>(model.inputBytes, 1))) return 1;
  return std::max(1u, std::min(batchThreads, WorkerPool::DefaultHelpers() + 1));
}

}  // namespace

const char* VerdictWord(BatchVerdict verdict) {
  switch (verdict) {
    case BatchVerdict::Decompiled:
      return "decompiled";
    case BatchVerdict::Failed:
      return "FAILED";
    case BatchVerdict::Skipped:
      return "skipped";
    case BatchVerdict::Stopped:
      return "stopped";
  }
  return "";
}

bool HoldsCompleteOutput(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_regular_file(JoinPath(folder, kQcName), ec)) return false;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().find(".kwtmp") != std::string::npos) return false;
  return !ec;
}

std::vector<BatchOutcome> RunBatch(const std::vector<BatchModel>& models,
                                   const BatchOptions& options, const BatchProgress& progress) {
  std::vector<BatchOutcome> outcomes(models.size());
  if (models.empty()) return outcomes;
  const unsigned threads = options.threads != 0 ? options.threads : WorkerPool::UsableCores();
  // Largest first: a large model started last would run alone at the end.
  std::vector<size_t> order(models.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return models[a].inputBytes > models[b].inputBytes; });
  auto share = std::make_shared<ThreadShare>(threads);
  std::mutex reportMutex;
  std::condition_variable allEnded;
  size_t ended = 0;
  auto run = [&](size_t index) {
    const auto start = std::chrono::steady_clock::now();
    BatchOutcome outcome =
        Decompile(models[index], options, ModelThreads(models[index], threads), share);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::lock_guard lock(reportMutex);
    outcomes[index] = std::move(outcome);
    ++ended;
    if (progress) progress(index, outcomes[index], ended);
    allEnded.notify_all();
  };
  if (share->Size() == 0) {
    for (const size_t index : order) run(index);  // no thread could start: all on this one
    return outcomes;
  }
  for (const size_t index : order)
    share->Submit(ThreadShare::Rank::Models, [&run, index] { run(index); });
  std::unique_lock lock(reportMutex);
  allEnded.wait(lock, [&] { return ended == models.size(); });
  lock.unlock();
  share.reset();  // the threads end here, before what their last task touched
  return outcomes;
}

}  // namespace kw
