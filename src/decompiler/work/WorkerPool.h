// A small pool of threads for one decompile job: the frames of an animation (and the triangles of
// a mesh) are independent, so their decoding and formatting is shared out and the text written
// in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "decompiler/SmdNumbers.h"
#include "decompiler/work/TextStream.h"

namespace kw {

class ThreadShare;

class WorkerPool {
 public:
  // `threads` helpers besides the calling thread: threads of its own, or with `share` as many
  // tasks of each run on the shared threads (those nobody took by the run's end are withdrawn).
  explicit WorkerPool(unsigned threads, ThreadShare* share = nullptr);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Threads that take part in Run, the caller included.
  unsigned Size() const;
  // Runs task(i) for every i below count on the helpers and the calling thread; returns when
  // every task has ended. Tasks must not throw.
  void Run(size_t count, const std::function<void(size_t)>& task);

  // Text of task i, made by produce(i, text) on any thread, handed to consume(i, text, problem)
  // on the calling thread in rising order of i, each as soon as it and those before it are made;
  // the caller writes while the helpers format. `text` comes empty; `problem` is what produce
  // returned. A few tasks per thread are made ahead of the one consumed, no more, so memory
  // stays bounded; their texts are the pool's and keep their capacity from run to run. consume
  // returning false ends the run: no task after it is consumed (tasks already started still
  // end). Returns the number of tasks consumed.
  using ProduceText = TextStream::Produce;
  using ConsumeText = TextStream::Consume;
  size_t RunInOrder(size_t count, const ProduceText& produce, const ConsumeText& consume);
  // The same for a run known by its key; `prepare` is the run the caller expects to ask for
  // next, which the helpers begin as soon as this one leaves them room (see TextStream).
  size_t RunInOrder(const TextStream::Run& run, const ConsumeText& consume,
                    const TextStream::Run* prepare);

  // Helpers for this process: one fewer than the cores it may run on (its affinity mask, which
  // taskset and container limits narrow), at most 7; none with one core.
  static unsigned DefaultHelpers();
  // The cores of the process's affinity mask (the machine's when the mask cannot be read).
  static unsigned UsableCores();

 private:
  struct State;
  struct Batch;
  std::unique_ptr<State> state_;
};

// RunInOrder on the pool, or on the calling thread alone when there is none (nothing is
// prepared then).
size_t RunInOrder(WorkerPool* workers, size_t count, const WorkerPool::ProduceText& produce,
                  const WorkerPool::ConsumeText& consume);
size_t RunInOrder(WorkerPool* workers, const TextStream::Run& run,
                  const WorkerPool::ConsumeText& consume, const TextStream::Run* prepare);

}  // namespace kw
