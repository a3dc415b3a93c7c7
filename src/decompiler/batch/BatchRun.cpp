#include "decompiler/batch/BatchRun.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "common/Format.h"
#include "common/Paths.h"
#include "decompiler/job/DecompileJob.h"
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

BatchOutcome Decompile(const BatchModel& model, const BatchOptions& options, unsigned threads) {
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
  params.stopRequested = options.stopRequested;
  params.threads = threads;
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

// Hands out the models, largest first (a large one started last would run alone at the end),
// and the batch's threads: each model in flight holds one, and a model worth helpers also takes
// its share of the work left in threads, so that the largest is not the batch's critical path
// on one thread while the small ones share the rest. No more threads are held than the batch
// has: a runner waits for one to come back before it starts a model.
class Dispatch {
 public:
  Dispatch(const std::vector<BatchModel>& models, unsigned threads)
      : models_(models), order_(models.size()), free_(threads), threads_(threads) {
    std::iota(order_.begin(), order_.end(), size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
      return models[a].inputBytes > models[b].inputBytes;
    });
    for (const BatchModel& m : models) bytesLeft_ += std::max<int64_t>(m.inputBytes, 1);
  }

  // False when every model is taken; else the model and the helpers it may start.
  bool Take(size_t& model, unsigned& helpers) {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return next_ == order_.size() || free_ > 0; });
    if (next_ == order_.size()) return false;
    model = order_[next_++];
    const int64_t bytes = std::max<int64_t>(models_[model].inputBytes, 1);
    helpers = 0;
    if (WorthHelpers(bytes)) {
      const double share = double(threads_) * double(bytes) / double(bytesLeft_);
      const auto wanted = static_cast<unsigned>(std::min<double>(share, 64.0));
      helpers = std::min({wanted, WorkerPool::DefaultHelpers(), free_ - 1});
    }
    bytesLeft_ -= bytes;
    free_ -= 1 + helpers;
    return true;
  }
  void Give(unsigned threads) {
    {
      std::lock_guard lock(mutex_);
      free_ += threads;
    }
    returned_.notify_all();
  }

 private:
  const std::vector<BatchModel>& models_;
  std::vector<size_t> order_;
  size_t next_ = 0;
  unsigned free_;
  const unsigned threads_;
  int64_t bytesLeft_ = 0;
  std::mutex mutex_;
  std::condition_variable returned_;
};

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
  const auto runners = static_cast<unsigned>(std::min<size_t>(threads, models.size()));
  Dispatch dispatch(models, threads);
  std::mutex reportMutex;
  size_t ended = 0;
  auto run = [&] {
    size_t index = 0;
    unsigned helpers = 0;
    while (dispatch.Take(index, helpers)) {
      const auto start = std::chrono::steady_clock::now();
      BatchOutcome outcome = Decompile(models[index], options, 1 + helpers);
      outcome.seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      dispatch.Give(1 + helpers);
      std::lock_guard lock(reportMutex);
      outcomes[index] = std::move(outcome);
      ++ended;
      if (progress) progress(index, outcomes[index], ended);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < runners; ++i) {
    try {
      pool.emplace_back(run);
    } catch (const std::system_error&) {
      break;  // a thread that cannot start: the others take its models
    }
  }
  run();
  for (std::thread& t : pool) t.join();
  return outcomes;
}

}  // namespace kw
