// Sequence timing: where pose parameter values put a sequence in its table, the four blend
// cells and weights, and the frame rate and last frame that follow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "decompiler/anim/CaseName.h"
#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/qc/SequenceTiming.h"

namespace kw {
namespace {

using test::DecompileFixture;
using test::MdlAnimation;
using test::MdlSequence;
using test::ModelDescription;

// Names and flags are left at their defaults because the timing checks need only the frame count
// and rate.
MdlAnimation Animation(int frames, float fps) {
  MdlAnimation a;
  a.frameCount = frames;
  a.fps = fps;
  return a;
}

struct PoseCase {
  const char* what;
  test::MdlPoseParameter parameter;
  int groupSize;
  float paramStart, paramEnd;
  // When there are keys, they place the cells on the axis, and the cases that have them leave
  // paramStart and paramEnd at 0.
  std::vector<float> poseKeys;
  // A fraction of the parameter's own range, not a value in its units: 0.5 on a parameter from 0
  // to 30 means 15.
  float value;
  // The index is the first cell of the pair being blended and the setting is the way from it to
  // the next, from 0 to 1. The index therefore stops at groupSize - 2.
  PoseSetting expected;
};

class PoseSettings : public testing::TestWithParam<PoseCase> {};

TEST_P(PoseSettings, SettingAndIndex) {
  const PoseCase& c = GetParam();
  ModelDescription d;
  d.poseParameters = {c.parameter};
  d.animations = {Animation(1, 30)};
  MdlSequence s;
  s.groupSize0 = c.groupSize;
  // Each cell uses the same animation, since only the position on the axis is checked. The table
  // still needs one entry per cell.
  s.animations.assign(static_cast<size_t>(c.groupSize), 0);
  s.paramIndex0 = 0;
  s.paramStart0 = c.paramStart;
  s.paramEnd0 = c.paramEnd;
  s.poseKeys = c.poseKeys;
  d.sequences = {s};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  Result<Rec<SequenceRecord>> seq = f.model().Sequence(0);
  ASSERT_TRUE(seq);
  // One value per pose parameter, in the order of the model's parameters.
  const float values[] = {c.value};
  const PoseSetting got = SequencePoseSetting(f.model(), values, *seq, 0);
  EXPECT_NEAR(got.setting, c.expected.setting, 1e-5f);
  EXPECT_EQ(got.index, c.expected.index);
  // The second axis has no parameter.
  const PoseSetting none = SequencePoseSetting(f.model(), values, *seq, 1);
  EXPECT_EQ(none.setting, 0.0f);
  EXPECT_EQ(none.index, 0);
}

// Named, not braced inside each case: gcc 12 at -O3 takes a braced temporary's string for one
// used uninitialized.
const test::MdlPoseParameter kUnit{"p", 0, 0, 1, 0};
const test::MdlPoseParameter kLooping{"p", 0, 0, 1, 1};
const test::MdlPoseParameter kThirty{"p", 0, 0, 30, 0};
const test::MdlPoseParameter kZeroWidth{"p", 0, 1, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Settings, PoseSettings,
    testing::Values(
        PoseCase{"two cells, middle", kUnit, 2, -1, 1, {}, 0, {0.5f, 0}},
        PoseCase{"clamped below", kUnit, 2, 0.5f, 1, {}, 0, {0, 0}},
        PoseCase{"clamped above", kUnit, 2, 0, 1, {}, 3, {1, 0}},
        PoseCase{"five cells: index and fraction", kUnit, 5, 0, 1, {}, 0.3f, {0.2f, 1}},
        PoseCase{"five cells: the end stays in the last pair", kUnit, 5, 0, 1, {}, 1, {1, 3}},
        PoseCase{"looping parameter wraps", kLooping, 2, 0, 1, {}, 1.25f, {0.25f, 0}},
        PoseCase{"pose keys", kThirty, 3, 0, 0, {0, 10, 30}, 0.5f, {0.25f, 1}},
        PoseCase{"pose keys, first pair", kThirty, 3, 0, 0, {0, 10, 30}, 0.1f, {0.3f, 0}},
        PoseCase{"zero-width parameter gives 0, not NaN", kZeroWidth, 3, 0, 1, {}, 0, {0, 0}}),
    test::CaseName());

struct TimingCase {
  const char* what;
  std::vector<MdlAnimation> animations;
  int columns;
  // It sets the weights of two columns: with the value at 0 and the end at 1, -1 gives each cell
  // half, 0 puts everything on the first cell, and -99 gives the second cell 0.99.
  float paramStart;  // of axis 0, over a parameter 0..1 (the value is 0)
  float fps;
  int lastFrame;
};

class Timing : public testing::TestWithParam<TimingCase> {};

TEST_P(Timing, FpsAndLastFrame) {
  const TimingCase& c = GetParam();
  ModelDescription d;
  d.poseParameters = {kUnit};
  d.animations = c.animations;
  MdlSequence s;
  s.groupSize0 = c.columns;
  s.animations.clear();
  for (int i = 0; i < c.columns; ++i) s.animations.push_back(static_cast<int16_t>(i));
  // A single column has nothing to blend, so it gets no parameter.
  s.paramIndex0 = c.columns > 1 ? 0 : -1;
  s.paramStart0 = c.paramStart;
  s.paramEnd0 = 1;
  d.sequences = {s};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  EXPECT_FLOAT_EQ(SequenceFps(f.model(), 0), c.fps);
  EXPECT_EQ(SequenceLastFrame(f.model(), 0), c.lastFrame);
}

// The last frame is one less than the frame count, but a single frame gives 1 and none gives 0.
// Blends weight both results: "half and half" has (10 + 20) / 2 = 15 for the rate and again 15 for
// the last frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Timing,
    testing::Values(
        TimingCase{"31 frames", {Animation(31, 24)}, 1, 0, 24, 30},
        TimingCase{"one frame", {Animation(1, 30)}, 1, 0, 30, 1},
        TimingCase{"no frames", {Animation(0, 30)}, 1, 0, 30, 0},
        TimingCase{"half and half", {Animation(11, 10), Animation(21, 20)}, 2, -1, 15, 15},
        TimingCase{"all on the first cell", {Animation(11, 10), Animation(21, 20)}, 2, 0, 10, 10},
        // Weights 0.01 and 0.99 give 10.99f frames once the 1 is taken off; adding 0.01 stays
        // below 11 unless the sum is rounded to single precision.
        TimingCase{
            "just short of a whole frame", {Animation(11, 30), Animation(12, 30)}, 2, -99, 30, 10}),
    test::CaseName());

// The model has one sequence, so 1 is the first number past the table. It must give zero weights,
// not another sequence's blend. The last check shows that sequence 0 puts its full weight on the
// first cell even with no pose values.
TEST(SequenceBlendAnimations, ASequenceNumberPastTheTableHasNoWeights) {
  ModelDescription d;
  d.animations = {Animation(5, 30)};
  d.sequences = {MdlSequence{}};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  for (const BlendAnimation& blend : SequenceBlendAnimations(f.model(), {}, 1))
    EXPECT_EQ(blend.weight, 0.0f);
  EXPECT_FLOAT_EQ(SequenceBlendAnimations(f.model(), {}, 0)[0].weight, 1.0f);
}

}  // namespace
}  // namespace kw
