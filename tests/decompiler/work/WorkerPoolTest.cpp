// The job's worker pool runs every task exactly once per Run, Run after Run; RunInOrder hands the
// texts over in order, a bounded few ahead, and ends where consume says; and the animation file
// written by several threads is byte for byte the one a single thread writes.
#include <gtest/gtest.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/DebugOutput.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/anim/StreamedAnimation.h"
#include "decompiler/qc/SequenceAnimations.h"
#include "decompiler/work/JobThreads.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

TEST(WorkerPool, EveryTaskRunsOncePerRun) {
  WorkerPool workers(3);
  EXPECT_EQ(workers.Size(), 4u);
  for (size_t count : {0u, 1u, 2u, 7u, 64u, 1000u, 3u}) {
    std::vector<std::atomic<int>> runs(count);
    workers.Run(count, [&](size_t i) { runs[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(runs[i].load(), 1) << "task " << i << " of " << count;
  }
}

TEST(WorkerPool, WithoutHelpersTheCallerRunsEverything) {
  WorkerPool workers(0);
  int sum = 0;  // no helper thread: no data race on a plain int
  workers.Run(10, [&](size_t i) { sum += static_cast<int>(i); });
  EXPECT_EQ(sum, 45);
}

// What RunInOrder handed to consume, in the order it came, and how far production ran ahead.
struct OrderedRun {
  std::vector<size_t> consumed;
  std::vector<std::string> texts;
  std::atomic<size_t> made{0};
  size_t mostAhead = 0;

  size_t Run(WorkerPool* workers, size_t count, size_t endAfter = SIZE_MAX) {
    return RunInOrder(
        workers, count,
        [&](size_t i, TextBlock& text) {
          EXPECT_TRUE(text.empty()) << "task " << i;
          text.Append("task " + std::to_string(i));
          made.fetch_add(1);
          return Ok();
        },
        [&](size_t i, TextBlock& text, const Status&) {
          consumed.push_back(i);
          texts.push_back(std::string(text.view()));
          mostAhead = std::max(mostAhead, made.load() - consumed.size());
          return consumed.size() < endAfter;
        });
  }
};

TEST(WorkerPool, RunInOrderConsumesEveryTextInOrder) {
  WorkerPool workers(3);
  for (WorkerPool* pool : {&workers, static_cast<WorkerPool*>(nullptr)}) {
    for (size_t count : {0u, 1u, 2u, 7u, 64u, 1000u, 3u}) {
      OrderedRun run;
      EXPECT_EQ(run.Run(pool, count), count);
      ASSERT_EQ(run.consumed.size(), count);
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(run.consumed[i], i);
        ASSERT_EQ(run.texts[i], "task " + std::to_string(i));
      }
      // Production runs ahead by a few texts per thread, never the whole run.
      EXPECT_LE(run.mostAhead, 4u * workers.Size()) << count << " tasks";
    }
  }
}

TEST(WorkerPool, RunInOrderEndsWhereConsumeSaysSo) {
  WorkerPool workers(3);
  for (size_t endAfter : {1u, 2u, 17u, 500u}) {
    OrderedRun run;
    EXPECT_EQ(run.Run(&workers, 1000, endAfter), endAfter);
    EXPECT_EQ(run.consumed.size(), endAfter);
    EXPECT_LE(run.made.load(), endAfter + 4u * workers.Size());
  }
  OrderedRun after;  // the pool is whole for the next run
  EXPECT_EQ(after.Run(&workers, 100), 100u);
  EXPECT_EQ(after.texts.back(), "task 99");
}

// A run whose produce counts its calls per task, for runs prepared ahead.
struct CountedRun {
  std::vector<std::atomic<int>> calls;  // of the first 1024 tasks
  TextStream::Run run;
  CountedRun(size_t count, uint64_t key, const std::string& name)
      : calls(std::min<size_t>(count, 1024)) {
    run = {count,
           std::make_shared<const TextStream::Produce>([this, name](size_t i, TextBlock& text) {
             if (i < calls.size()) calls[i].fetch_add(1);
             text.Append(name + std::to_string(i));
             return i == 3 ? Fail(name + " three") : Ok();
           }),
           key};
  }
  int Made() const {
    int n = 0;
    for (const auto& c : calls) n += c.load();
    return n;
  }
};

// Consumes a whole run, checking that every text and problem comes in order.
size_t ConsumeChecked(WorkerPool& workers, const CountedRun& r, const std::string& name,
                      const TextStream::Run* prepare) {
  size_t expected = 0;
  return workers.RunInOrder(
      r.run,
      [&](size_t i, TextBlock& text, const Status& problem) {
        EXPECT_EQ(i, expected++);
        EXPECT_EQ(text.view(), name + std::to_string(i));
        EXPECT_EQ(problem.ok(), i != 3) << name << " " << i;
        return true;
      },
      prepare);
}

TEST(WorkerPool, APreparedRunIsTakenUpUnderItsKey) {
  WorkerPool workers(3);
  CountedRun first(40, 1, "a"), second(500, 2, "b");
  EXPECT_EQ(ConsumeChecked(workers, first, "a", &second.run), 40u);
  EXPECT_EQ(ConsumeChecked(workers, second, "b", nullptr), 500u);
  for (size_t i = 0; i < 500; ++i) ASSERT_EQ(second.calls[i].load(), 1) << "task " << i;
}

TEST(WorkerPool, APreparedRunAskedForUnderAnotherKeyIsDropped) {
  WorkerPool workers(3);
  CountedRun first(40, 1, "a"), guessed(500, 2, "b"), asked(500, 3, "c");
  EXPECT_EQ(ConsumeChecked(workers, first, "a", &guessed.run), 40u);
  EXPECT_EQ(ConsumeChecked(workers, asked, "c", nullptr), 500u);  // the same count, another key
  // The guess was made a window ahead at most.
  EXPECT_LE(guessed.Made(), int(4 * workers.Size()));
  // The same count under the guessed key after the drop is made afresh, whole.
  EXPECT_EQ(ConsumeChecked(workers, guessed, "b", nullptr), 500u);
}

TEST(WorkerPool, APreparedRunNeverAskedForEndsWithThePool) {
  CountedRun huge(size_t{1} << 40, 1, "h");  // far more than may ever be made ahead
  {
    WorkerPool workers(3);
    CountedRun first(40, 2, "a");
    EXPECT_EQ(ConsumeChecked(workers, first, "a", &huge.run), 40u);
  }
  EXPECT_LE(huge.Made(), 4 * 4);
}

// Streams on every other of 12 bones, different for each seed.
test::MdlAnimation StreamedAnimation(const char* name, int frames, int seed, int flags = 0) {
  return test::StreamedAnimation(name, frames, seed, 12, flags);
}

test::ModelDescription TwelveBones() {
  test::ModelDescription d;
  d.bones = test::ChainOfBones(12);
  d.bones[0].rotationScale = {0.001f, 0.001f, 0.001f};
  return d;
}

test::ModelDescription LongAnimation() {
  test::ModelDescription d = TwelveBones();
  d.animations = {StreamedAnimation("long", 700, 0)};
  return d;
}

TEST(WriteAnimationSmd, SeveralThreadsWriteWhatOneThreadWrites) {
  test::DecompileFixture threaded(LongAnimation());
  ASSERT_TRUE(threaded.ok());
  threaded.SetThreads(4);  // the test model is too small for helpers by default
  ASSERT_NE(threaded.context().threads.Workers(), nullptr);
  std::string many;
  TextWriter manyWriter(&many);
  ASSERT_TRUE(WriteAnimationSmd(threaded.context(), manyWriter, 0, {}));

  // With debug lines on, one thread decodes (so the lines keep frame order).
  test::DecompileFixture single(LongAnimation());
  ASSERT_TRUE(single.ok());
  size_t debugLines = 0;
  SetDebugSink([&](std::string_view) { ++debugLines; });
  single.SetThreads(4);  // asked for, and still none while debug lines are on
  std::string one;
  TextWriter oneWriter(&one);
  Status written = WriteAnimationSmd(single.context(), oneWriter, 0, {});
  SetDebugSink(nullptr);
  ASSERT_TRUE(written);
  EXPECT_EQ(debugLines, 701u * 12u);
  EXPECT_EQ(single.context().threads.Workers(), nullptr);

  EXPECT_EQ(many.size(), one.size());
  EXPECT_TRUE(many == one) << "the threaded file differs from the single-thread one";
  EXPECT_NE(many.find("time 700\r\n"), std::string::npos);
}

// The files of a job's sequences, where each file is prepared while the one before is written:
// the guess of the next file is right for some (in order), wrong for others (out of order, also
// with the same frame count, a delta file whose reference appears on the way, one without
// frames, one named twice), and every file is byte for byte the one a single thread writes.
TEST(WriteSequenceAnimations, FilesPreparedAheadEqualSingleThreadOnes) {
  test::ModelDescription d = TwelveBones();
  d.animations = {StreamedAnimation("walk", 300, 1),
                  StreamedAnimation("run", 90, 2),
                  StreamedAnimation("aim", 120, 3, kAnimationDelta),
                  StreamedAnimation("jump", 120, 4),
                  StreamedAnimation("none", 0, 5),
                  StreamedAnimation("idle", 64, 6)};
  for (int16_t a : std::initializer_list<int16_t>{0, 1, 3, 2, 5, 4, 0, 1})
    d.sequences.push_back(
        test::MdlSequence{.label = "seq" + std::to_string(d.sequences.size()), .animations = {a}});
  auto writeAll = [&](test::DecompileFixture& f) {
    std::string qc;
    TextWriter writer(&qc);
    for (size_t s = 0; s < d.sequences.size(); ++s)
      WriteSequenceAnimations(f.context(), f.animations(), writer, static_cast<int>(s));
    return qc;
  };
  test::DecompileFixture threaded(d);
  ASSERT_TRUE(threaded.ok());
  const std::string threadedQc = writeAll(threaded);
  test::DecompileFixture single(d);
  ASSERT_TRUE(single.ok());
  SetDebugSink([](std::string_view) {});
  const std::string singleQc = writeAll(single);
  SetDebugSink(nullptr);
  EXPECT_EQ(threadedQc, singleQc);
  for (const char* file :
       {"walk.smd", "run.smd", "aim.smd", "jump.smd", "idle.smd", "hollowcast_delta.smd"}) {
    ASSERT_TRUE(single.OutputExists(file)) << file;
    EXPECT_TRUE(threaded.Output(file) == single.Output(file)) << file << " differs";
  }
  EXPECT_NE(threaded.Output("aim.smd").find("time 120\r\n"), std::string::npos);
}

// The job's one walk names the files at any number of threads. The delta reference here is the
// frame 0 of an inline animation the QC has made, so no file of its own is written; an animation
// named like that file still gets the same name with helpers and without.
TEST(WriteSequenceAnimations, FilesAreNamedAlikeWithHelpersAndWithout) {
  test::ModelDescription d = TwelveBones();
  d.animations = {StreamedAnimation("@idle", 20, 1),
                  StreamedAnimation("aim", 20, 2, kAnimationDelta),
                  StreamedAnimation("hollowcast_delta", 20, 3)};
  for (int16_t a : std::initializer_list<int16_t>{0, 1, 2})
    d.sequences.push_back(
        test::MdlSequence{.label = "seq" + std::to_string(d.sequences.size()), .animations = {a}});
  auto writeAll = [&](unsigned threads) {
    test::DecompileFixture f(d);
    f.SetThreads(threads);
    std::string qc;
    TextWriter writer(&qc);
    StartAnimationFiles(f.context(), f.animations());
    for (size_t s = 0; s < d.sequences.size(); ++s)
      WriteSequenceAnimations(f.context(), f.animations(), writer, static_cast<int>(s));
    WriteRemainingAnimations(f.context(), f.animations(), writer);
    EndAnimationFiles(f.animations());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(f.OutputDirectory()))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return std::make_pair(qc, files);
  };
  const auto one = writeAll(1);
  EXPECT_NE(one.first.find("subtract @idle 0"), std::string::npos) << one.first;
  EXPECT_EQ(writeAll(4), one);
}

// The pool follows the affinity mask (what taskset and container limits set), not the machine's
// core count: a thread narrowed to one core starts no helper.
TEST(WorkerPool, HelpersFollowTheAffinityMask) {
#ifndef __linux__
  GTEST_SKIP() << "a thread is narrowed to one core by sched_setaffinity, Linux only";
#else
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(WorkerPool::UsableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  unsigned cores = 0, helpers = 99;
  std::thread narrowed([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    cores = WorkerPool::UsableCores();
    helpers = WorkerPool::DefaultHelpers();
  });
  narrowed.join();
  EXPECT_EQ(cores, 1u);
  EXPECT_EQ(helpers, 0u);
#endif
}

// A job's helpers: what --jobs asks for; by default one fewer than the usable cores, but none for
// a model whose files are too small to repay starting them.
TEST(JobHelperThreads, FollowTheAskedCountOrTheModelsSize) {
  test::DecompileFixture small(TwelveBones());
  ASSERT_TRUE(small.ok());
  test::ModelDescription big = TwelveBones();
  big.animations = {StreamedAnimation("long", 24000, 1)};  // some 0.85 MB of animation data
  test::DecompileFixture large(big);
  ASSERT_TRUE(large.ok());
  ASSERT_GE(InputBytesOf(large.model(), std::string()), kModelBytesWorthHelpers);
  ASSERT_LT(InputBytesOf(small.model(), std::string()), kModelBytesWorthHelpers);

  struct Case {
    test::DecompileFixture* model;
    unsigned asked;
    unsigned helpers;
  };
  const Case cases[] = {
      {&small, 0, 0}, {&small, 1, 0}, {&small, 3, 2},
      {&large, 1, 0}, {&large, 5, 4}, {&large, 0, WorkerPool::DefaultHelpers()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JobHelperThreads(c.asked, InputBytesOf(c.model->model(), std::string())), c.helpers)
        << (c.model == &small ? "small" : "large") << " model, " << c.asked << " asked";
  }
}

}  // namespace
}  // namespace kw
