// JobThreads: the threads one decompile job writes its files on — the batch's shared threads or
// threads of its own, and the job's worker pool on them. The job makes them before its first
// writer runs and ends them after its last; writers only use them. None (every file written on
// the job's thread) when the job has no helpers.
#pragma once

#include <cstdint>
#include <memory>

namespace kw {

class ThreadShare;
class WorkerPool;

class JobThreads {
 public:
  JobThreads();  // none
  // `helpers` besides the job's thread, on `share` (a batch's), or on threads of their own
  // when it is null. With no helpers `share` is not used.
  JobThreads(unsigned helpers, std::shared_ptr<ThreadShare> share);
  JobThreads(JobThreads&&) noexcept;
  JobThreads& operator=(JobThreads&&) noexcept;
  ~JobThreads();

  unsigned Helpers() const { return helpers_; }
  // The threads the job's files written ahead are tasks of; null without helpers.
  ThreadShare* Share() const { return share_.get(); }
  // The pool that shares out the frames of an animation and the triangles of a mesh; null
  // without helpers (the caller then does everything).
  WorkerPool* Workers() const { return workers_.get(); }

 private:
  unsigned helpers_ = 0;
  std::shared_ptr<ThreadShare> share_;
  std::unique_ptr<WorkerPool> workers_;  // after share_: it ends first
};

// Below this many bytes of model files a job gets no helpers unless it asks for them: starting
// and ending them, and handing work between threads, costs more than the text they could share.
// Measured whole-process wall at --jobs 1 against --jobs 8, tmpfs output (median of 30-40 pairs,
// load 7-10): 86 KB of model files (0.29 MB out) 0.84, pipe_corner's 288 KB (0.9 MB out) 0.88,
// 351-608 KB (1.6-2.6 MB out) 0.82-0.87; from 647 KB mostly a gain: 647-760 KB (3.6-3.9 MB
// out) 1.13-1.56, the witch's 764 KB (6.1 MB) 1.46, smoker's 1.2 MB 1.66; a few of 669-844 KB
// (2.0-4.6 MB out) 0.86-0.98.
inline constexpr int64_t kModelBytesWorthHelpers = int64_t{640} << 10;
inline bool WorthHelpers(int64_t modelBytes) {
  return modelBytes >= kModelBytesWorthHelpers;
}

// Threads a job may start besides its own: `threads` - 1 (the job's --jobs); when `threads` is
// 0, WorkerPool::DefaultHelpers(), or none for a model of fewer than kModelBytesWorthHelpers;
// none while debug lines are on, which keep their order only when one thread decodes.
unsigned JobHelperThreads(unsigned threads, int64_t modelBytes);

}  // namespace kw
