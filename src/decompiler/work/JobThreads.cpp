#include "decompiler/work/JobThreads.h"

#include "common/DebugOutput.h"
#include "decompiler/work/ThreadShare.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {

JobThreads::JobThreads(unsigned helpers, std::shared_ptr<ThreadShare> share) : helpers_(helpers) {
  if (helpers_ == 0) return;
  share_ = share ? std::move(share) : std::make_shared<ThreadShare>(helpers_);
  workers_ = std::make_unique<WorkerPool>(helpers_, share_.get());
}

JobThreads::JobThreads() = default;
JobThreads::JobThreads(JobThreads&&) noexcept = default;
JobThreads& JobThreads::operator=(JobThreads&& other) noexcept {
  workers_.reset();  // the pool ends before the threads it runs on
  share_ = std::move(other.share_);
  workers_ = std::move(other.workers_);
  helpers_ = other.helpers_;
  return *this;
}
JobThreads::~JobThreads() = default;

unsigned JobHelperThreads(unsigned threads, int64_t modelBytes) {
  if (DebugOutputEnabled()) return 0;
  if (threads != 0) return threads - 1;
  if (!WorthHelpers(modelBytes)) return 0;
  return WorkerPool::DefaultHelpers();
}

}  // namespace kw
