// IK rule frames kept inside the animation file the compiler reads them against (it refuses a
// frame past the last one), read from checked values whatever the file's frame count; and
// "noautoik" for animations without rules, so that the compiler adds none of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/qc/DecompiledQc.h"

namespace kw {
namespace {

using test::DecompileFixture;
using test::MdlAnimation;
using test::MdlBone;
using test::MdlSequence;
using test::ModelDescription;
using test::WrittenQc;
using ::testing::HasSubstr;
using ::testing::Not;

// Three bones in a chain "lfoot" and one inline animation "@walk" of `frames` frames.
ModelDescription Leg(int32_t frames) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "thigh"}, MdlBone{.name = "knee", .parent = 0},
             MdlBone{.name = "foot", .parent = 1}};
  d.ikChains = {{"lfoot", 0, {{0, {0, 0, 1}}, {1, {}}, {2, {}}}}};
  d.animations = {MdlAnimation{.name = "@walk", .frameCount = frames}};
  d.sequences = {MdlSequence{.label = "walk"}};
  return d;
}

IkRuleRecord Footstep(float start, float peak, float tail, float end, float contact) {
  IkRuleRecord r{};
  r.type = kIkGround;
  r.start = start;
  r.peak = peak;
  r.tail = tail;
  r.end = end;
  r.contact = contact;
  return r;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FrameCase {
  const char* what;
  int32_t frames;
  IkRuleRecord rule;
  int options;
  const char* range;  // " range ... contact N"
};

const FrameCase kFrames[] = {
    {"cycles inside the animation", 11, Footstep(0, 0.2f, 0.8f, 1, 0.5f), kDecompileExactFrames,
     " range 0 2 8 10 contact 5"},
    {"a cycle past the end stops at the last frame", 105,
     Footstep(54.0f / 104, 60.0f / 104, 90.0f / 104, 105.0f / 104, 1.2f), kDecompileExactFrames,
     " range 54 60 90 104 contact 104"},
    {"a one-frame animation puts every frame at 0", 1, Footstep(0, 0, 1, 1, 1),
     kDecompileExactFrames, " range 0 0 0 0 contact 0"},
    {"without exact frames the file holds one frame more", 1, Footstep(0, 0, 1, 1, 1), 0,
     " range 0 0 1 1 contact 1"},
    {"before the start, not a number, past every frame", 11, Footstep(-0.5f, kNaN, 1e30f, 1, 0),
     kDecompileExactFrames, " range 0 0 10 10 contact 0"},
};

TEST(QcIkFrames, RuleFramesStayInsideTheAnimationFile) {
  for (const FrameCase& c : kFrames) {
    ModelDescription d = Leg(c.frames);
    d.animations[0].ikRules = {{c.rule, ""}};
    DecompileFixture f(d, c.options);
    ASSERT_TRUE(f.ok());
    const std::string qc = WrittenQc(f);
    EXPECT_THAT(qc, HasSubstr("ikrule \"lfoot\" footstep" + std::string(c.range) + " height"))
        << c.what;
    EXPECT_THAT(qc, Not(HasSubstr("noautoik"))) << c.what;
  }
}

// An animation claiming no frames (0, or the most negative 32-bit count, whose last frame would
// overflow) is a skipped record: the bind pose stands in for it, so that the QC names only files
// that are there, and the frames of a layer over it are read as checked values.
TEST(QcIkFrames, AnAnimationWithoutFramesIsSkippedAndTheBindPoseStandsIn) {
  for (const int32_t frames : {0, -1, std::numeric_limits<int32_t>::min()}) {
    ModelDescription d = Leg(frames);
    d.animations[0].ikRules = {{Footstep(0, 0.5f, 1, 1, 0.5f), ""}};
    d.animations.push_back(MdlAnimation{.name = "@aim", .frameCount = 3});
    d.sequences.push_back(MdlSequence{.label = "aim", .animations = {1}});
    d.sequences[0].layers = {AutoLayerRecord{1, 0, 0, 0.25f, 0.5f, 0.75f, 1}};
    DecompileFixture f(d, kDecompileExactFrames);
    ASSERT_TRUE(f.ok());
    const std::string qc = WrittenQc(f);
    EXPECT_THAT(qc, HasSubstr("$sequence walk \"hollowcast_idle\" fps 30.00 blendlayer \"aim\" "
                              "0 0 0 0"))
        << frames << "\n"
        << qc;
    EXPECT_TRUE(f.OutputExists("hollowcast_idle.smd")) << frames;
    EXPECT_FALSE(f.OutputExists("walk.smd")) << frames;
    EXPECT_EQ(f.Outcome().skippedRecords, 1) << frames << "\n" << f.Log();
    EXPECT_THAT(f.Log(),
                HasSubstr("animation \"@walk\": its frame count is " + std::to_string(frames)));
  }
}

struct AutoIkCase {
  const char* what;
  void (*change)(ModelDescription&);
  const char* line;  // a line the QC holds
};

const AutoIkCase kAutoIk[] = {
    {"an inline animation without rules", [](ModelDescription&) {},
     "$sequence walk \"walk\" fps 30.00 noautoik\r\n"},
    {"a named animation without rules",
     [](ModelDescription& d) { d.animations[0].name = "walk_anim"; },
     "$animation walk_anim \"walk_anim\" fps 30.000000 noautoik\r\n"},
    {"no chain, so the compiler adds nothing", [](ModelDescription& d) { d.ikChains.clear(); },
     "$sequence walk \"walk\" fps 30.00\r\n"},
    {"a chain the QC cannot write adds nothing either",
     [](ModelDescription& d) { d.ikChains[0].links.pop_back(); },
     "$sequence walk \"walk\" fps 30.00\r\n"},
    {"the delta reference",
     [](ModelDescription& d) {
       d.animations[0].flags = kAnimationDelta;
       d.sequences[0].flags = kSequenceDelta;
     },
     "\" fps 30 noautoik\r\n"},
    {"a blended sequence of inline animations without rules",
     [](ModelDescription& d) {
       d.animations.push_back(MdlAnimation{.name = "@walk_b", .frameCount = 3});
       d.poseParameters = {{"move_x", 0, 0, 1, 0}};
       d.sequences[0].blendCount = 2;
       d.sequences[0].groupSize0 = 2;
       d.sequences[0].animations = {0, 1};
       d.sequences[0].paramIndex0 = 0;
       d.sequences[0].paramEnd0 = 1;
     },
     "  fps 30.00 noautoik\r\n"},
};

TEST(QcIkFrames, AnimationsWithoutRulesAreWrittenWithNoAutoIk) {
  for (const AutoIkCase& c : kAutoIk) {
    ModelDescription d = Leg(3);
    c.change(d);
    DecompileFixture f(d);
    ASSERT_TRUE(f.ok());
    const std::string qc = WrittenQc(f);
    EXPECT_THAT(qc, HasSubstr(c.line)) << c.what << "\n" << qc;
    EXPECT_EQ(f.Outcome().Failures(), 0) << c.what << "\n" << f.Log();
  }
}

}  // namespace
}  // namespace kw
