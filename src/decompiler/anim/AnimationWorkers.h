// A small pool of threads for one decompile job: the frames of an animation are independent, so
// their decoding and formatting is shared out and the text written in frame order.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace kw {

class AnimationWorkers {
 public:
  // `threads` helpers besides the calling thread.
  explicit AnimationWorkers(unsigned threads);
  ~AnimationWorkers();
  AnimationWorkers(const AnimationWorkers&) = delete;
  AnimationWorkers& operator=(const AnimationWorkers&) = delete;

  // Threads that take part in Run, the caller included.
  unsigned Size() const;
  // Runs task(i) for every i below count on the helpers and the calling thread; returns when
  // every task has ended. Tasks must not throw.
  void Run(size_t count, const std::function<void(size_t)>& task);

  // Helpers for a machine: one fewer than its cores, at most 7 (none when it has one core).
  static unsigned DefaultHelpers();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kw
