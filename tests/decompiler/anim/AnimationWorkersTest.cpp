// The job's worker pool runs every task exactly once per Run, Run after Run; RunInOrder hands the
// texts over in order, a bounded few ahead, and ends where consume says; and the animation file
// written by several threads is byte for byte the one a single thread writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DebugOutput.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/anim/AnimationWorkers.h"
#include "decompiler/anim/DecompileFixture.h"

namespace kw {
namespace {

TEST(AnimationWorkers, EveryTaskRunsOncePerRun) {
  AnimationWorkers workers(3);
  EXPECT_EQ(workers.Size(), 4u);
  for (size_t count : {0u, 1u, 2u, 7u, 64u, 1000u, 3u}) {
    std::vector<std::atomic<int>> runs(count);
    workers.Run(count, [&](size_t i) { runs[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(runs[i].load(), 1) << "task " << i << " of " << count;
  }
}

TEST(AnimationWorkers, WithoutHelpersTheCallerRunsEverything) {
  AnimationWorkers workers(0);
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

  size_t Run(AnimationWorkers* workers, size_t count, size_t endAfter = SIZE_MAX) {
    return RunInOrder(
        workers, count,
        [&](size_t i, TextBlock& text) {
          EXPECT_TRUE(text.empty()) << "task " << i;
          text.Append("task " + std::to_string(i));
          made.fetch_add(1);
        },
        [&](size_t i, TextBlock& text) {
          consumed.push_back(i);
          texts.push_back(std::string(text.view()));
          mostAhead = std::max(mostAhead, made.load() - consumed.size());
          return consumed.size() < endAfter;
        });
  }
};

TEST(AnimationWorkers, RunInOrderConsumesEveryTextInOrder) {
  AnimationWorkers workers(3);
  for (AnimationWorkers* pool : {&workers, static_cast<AnimationWorkers*>(nullptr)}) {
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

TEST(AnimationWorkers, RunInOrderEndsWhereConsumeSaysSo) {
  AnimationWorkers workers(3);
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

test::ModelDescription LongAnimation() {
  test::ModelDescription d;
  d.bones.clear();
  for (int b = 0; b < 12; ++b) {
    test::MdlBone bone;
    bone.name = "b" + std::to_string(b);
    bone.parent = b - 1;
    bone.position = {static_cast<float>(b), 0, 1};
    d.bones.push_back(bone);
  }
  test::MdlAnimation anim;
  anim.name = "long";
  anim.frameCount = 700;
  for (int b = 0; b < 12; b += 2) {
    test::MdlBoneAnim r;
    r.bone = static_cast<uint8_t>(b);
    std::vector<int16_t> values;
    for (int f = 0; f < 700; ++f)
      values.push_back(static_cast<int16_t>((f * 37 + b * 11) % 2000 - 1000));
    r.rotationStreams =
        test::MdlAxisStreams{test::StreamOf(values), std::nullopt, test::StreamOf(values)};
    r.positionStreams = test::MdlAxisStreams{std::nullopt, test::StreamOf(values), std::nullopt};
    anim.data.bones.push_back(r);
  }
  d.bones[0].rotationScale = {0.001f, 0.001f, 0.001f};
  d.animations = {anim};
  return d;
}

TEST(WriteAnimationSmd, SeveralThreadsWriteWhatOneThreadWrites) {
  test::DecompileFixture threaded(LongAnimation());
  ASSERT_TRUE(threaded.ok());
  std::string many;
  TextWriter manyWriter(&many);
  ASSERT_TRUE(WriteAnimationSmd(threaded.context(), manyWriter, 0, {}));
  if (AnimationWorkers::DefaultHelpers() > 0) {
    EXPECT_NE(threaded.context().animationWorkers, nullptr);
  }

  // With debug lines on, one thread decodes (so the lines keep frame order).
  test::DecompileFixture single(LongAnimation());
  ASSERT_TRUE(single.ok());
  size_t debugLines = 0;
  SetDebugSink([&](std::string_view) { ++debugLines; });
  std::string one;
  TextWriter oneWriter(&one);
  Status written = WriteAnimationSmd(single.context(), oneWriter, 0, {});
  SetDebugSink(nullptr);
  ASSERT_TRUE(written);
  EXPECT_EQ(debugLines, 701u * 12u);
  EXPECT_EQ(single.context().animationWorkers, nullptr);

  EXPECT_EQ(many.size(), one.size());
  EXPECT_TRUE(many == one) << "the threaded file differs from the single-thread one";
  EXPECT_NE(many.find("time 700\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kw
