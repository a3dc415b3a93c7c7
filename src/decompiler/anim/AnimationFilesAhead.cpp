#include "decompiler/anim/AnimationFilesAhead.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "decompiler/loader/LoadedModel.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

// Files a helper may hold written and open before the walk takes them, per helper: enough that
// the helpers need not wait while the walk renames a run of small files, few enough that the
// open files and their buffers stay a handful.
constexpr size_t kHeldPerHelper = 4;

}  // namespace

std::unique_ptr<AnimationFilesAhead> AnimationFilesAhead::Start(const DecompileContext& context,
                                                                std::vector<File> files,
                                                                unsigned helpers) {
  if (helpers == 0 || files.size() < 2) return nullptr;
  // The walk refuses a file whose least output no longer fits; with every file written ahead
  // that would depend on which files the helpers had ended. Files that surely fit together are
  // refused by neither order; the other half of the room is the QC's.
  const ByteBudget& budget = context.output.Budget();
  const int64_t room = (budget.limit - budget.used.load()) / 2;
  int64_t most = 0;
  for (const File& f : files) {
    if (f.bound.mostBytes > room - most) return nullptr;
    most += f.bound.mostBytes;
  }
  return std::make_unique<AnimationFilesAhead>(context, std::move(files), helpers);
}

AnimationFilesAhead::AnimationFilesAhead(const DecompileContext& context, std::vector<File> files,
                                         unsigned helpers)
    : context_(context), files_(std::move(files)) {
  // The helpers read the model only: its block file, loaded on first use, is loaded here first.
  (void)context_.model.AnimBlockFile();
  uint64_t total = 0;
  for (const File& f : files_) total += f.bound.work;
  std::vector<std::function<void()>> tasks;
  std::vector<uint64_t> weights;
  for (size_t i = 0; i < files_.size(); ++i) {
    File& f = files_[i];
    byRecord_.emplace(f.record, i);
    // A file with a large share of the work also gets threads of its own for its frames.
    const double share =
        total ? static_cast<double>(f.bound.work) / static_cast<double>(total) : 0.0;
    const auto threads = static_cast<unsigned>(std::lround(share * (helpers + 1)));
    tasks.push_back([this, &f, threads] { Write(f, threads > 1 ? threads - 1 : 0); });
    weights.push_back(f.bound.work);
  }
  tasks_ = std::make_unique<TasksAhead>(std::move(tasks), weights, helpers,
                                        kHeldPerHelper * helpers, context_.threads.Share());
}

void AnimationFilesAhead::Write(File& file, unsigned ownHelpers) const {
  Result<std::unique_ptr<TextWriter>> smd =
      context_.output.CreateOutputFile(file.name, &file.nameAsWritten);
  if (!smd) return;
  file.writer = std::move(*smd);
  std::unique_ptr<WorkerPool> pool =
      ownHelpers ? std::make_unique<WorkerPool>(ownHelpers, context_.threads.Share()) : nullptr;
  // The plan leaves the delta animations to the QC's walk, so these files subtract nothing and
  // read nothing the walk changes.
  file.written = WriteAnimationSmdOn(context_, *file.writer, file.animation, DeltaReference{},
                                     pool.get(), /*prepareNext=*/false);
}

AnimationFilesAhead::File* AnimationFilesAhead::Take(int64_t record) {
  const auto found = byRecord_.find(record);
  if (found == byRecord_.end()) return nullptr;
  // Each file is taken once: the walk meets a record again only as one already written.
  const size_t i = found->second;
  byRecord_.erase(found);
  tasks_->Await(i);
  return &files_[i];
}

}  // namespace kw
