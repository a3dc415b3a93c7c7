// The job's worker pool runs every task exactly once per Run, Run after Run, and the animation
// file written by several threads is byte for byte the one a single thread writes.
#include <gtest/gtest.h>

#include <atomic>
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
  if (AnimationWorkers::DefaultHelpers() > 0)
    EXPECT_NE(threaded.context().animationWorkers, nullptr);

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
