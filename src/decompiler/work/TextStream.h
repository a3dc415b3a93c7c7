// The ordered texts of the job's worker pool: runs of tasks whose texts any thread of the pool
// makes and the caller consumes in order, a bounded window ahead. A run the caller expects next
// (the next animation file) can be prepared, so the helpers go on into it while the caller ends
// one file and opens the next; a later request under the same key takes it up where it is.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "common/Result.h"
#include "decompiler/SmdNumbers.h"

namespace kw {

class TextStream {
 public:
  // produce(i, text) makes the text of task i of its run (text comes empty) and may name a
  // problem; consume(i, text, problem) gets them in order and returns false to end the run.
  using Produce = std::function<Status(size_t, TextBlock&)>;
  using Consume = std::function<bool(size_t, TextBlock&, const Status&)>;

  static constexpr uint64_t kNoKey = UINT64_MAX;
  struct Run {
    size_t count = 0;
    // Shared, so that a prepared run's function lives as long as a helper may call it.
    std::shared_ptr<const Produce> produce;
    uint64_t key = kNoKey;  // what a prepared run is known by; kNoKey is never taken up
  };

  // Texts made ahead of the one consumed, at most.
  explicit TextStream(size_t window);

  // A helper's part: makes texts while there is room in the window; returns when every task of
  // the stream has been claimed (or the stream is dropped).
  void Help();

  // Consumes the texts of `run` in order on the calling thread, making texts itself while it
  // would wait. A prepared run of the same key and count is taken up with what it has made;
  // anything else the stream holds is dropped first. `prepare`, if given, is queued after `run`
  // for the helpers to begin. Returns when every task of `run` consumed, or consume ended it
  // (then nothing is left in the stream), and no task of `run` is being made: the number of
  // tasks consumed.
  size_t ConsumeRun(const Run& run, const Consume& consume, const Run* prepare);

  // Drops every task not consumed and waits for those being made (the pool's end).
  void Drop();

 private:
  struct Segment {
    size_t first;  // the stream's number of the run's task 0
    Run run;
  };

  bool Claimable() const { return next_ < end_ && next_ < consumed_ + texts_.size(); }
  const Segment& SegmentOf(size_t task) const;
  void MakeNext(std::unique_lock<std::mutex>& lock);
  void AwaitMade(std::unique_lock<std::mutex>& lock);
  void DropUnconsumed(std::unique_lock<std::mutex>& lock);

  // Everything below is guarded by mutex_; a text and its problem are touched only by the
  // thread that claimed its task or, once made, by the caller.
  std::mutex mutex_;
  std::condition_variable madeOne_;   // the caller waits for a text
  std::condition_variable roomMade_;  // helpers wait for a free slot
  std::vector<TextBlock> texts_;      // slot i % window holds task i; kept from run to run
  std::vector<Status> problems_;
  std::vector<size_t> made_;  // per slot: 1 + the task whose text it holds
  std::deque<Segment> segments_;
  size_t end_ = 0;       // tasks in the stream so far
  size_t next_ = 0;      // the first task not yet claimed
  size_t consumed_ = 0;  // tasks consumed (or dropped); their slots are free again
  size_t making_ = 0;    // tasks claimed and not yet made
  bool callerWaits_ = false;
  unsigned helpersWaiting_ = 0;
};

}  // namespace kw
