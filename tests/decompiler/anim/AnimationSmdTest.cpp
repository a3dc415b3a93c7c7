// The animation SMD files and "$animation" lines: whole files against expected text, the delta
// reference per job, the root rotation option, names from the model, and refused frame counts.
#include <gtest/gtest.h>

#include <cmath>

#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/qc/SequenceAnimations.h"

#include "decompiler/anim/CaseName.h"

namespace kw {
namespace {

using test::Crlf;
using test::DecompileFixture;
using test::MdlAnimation;
using test::MdlBone;
using test::MdlBoneAnim;
using test::MdlSequence;
using test::ModelDescription;

MdlBone Bone(const char* name, int parent, Vec3f position) {
  MdlBone bone;
  bone.name = name;
  bone.parent = parent;
  bone.position = position;
  return bone;
}

// The offsets lie on different axes, 1.5 on x for the root and 2 on z for the child, so swapped
// bones or axes show in the expected text.
ModelDescription TwoBones() {
  ModelDescription d;
  d.bones = {Bone("root", -1, {1.5f, 0, 0}), Bone("child", 0, {0, 0, 2})};
  return d;
}

// No bone data is filled in, so the frames written from it hold the bones' default pose.
MdlAnimation Animation(const char* name, int frames, int flags = 0) {
  MdlAnimation a;
  a.name = name;
  a.frameCount = frames;
  a.flags = flags;
  return a;
}

// The animations are indexes into the model's animation list and form a grid of columns times
// rows.
MdlSequence Sequence(const char* label, std::vector<int16_t> animations, int columns = 1,
                     int rows = 1) {
  MdlSequence s;
  s.label = label;
  s.animations = std::move(animations);
  s.groupSize0 = columns;
  s.groupSize1 = rows;
  return s;
}

std::string WriteToString(DecompileFixture& f, int animation, std::string_view delta = {}) {
  std::string text;
  TextWriter writer(&text);
  Status written = WriteAnimationSmd(f.context(), writer, animation, {std::string(delta), nullptr});
  EXPECT_TRUE(written) << written.error();
  return text;
}

std::string SequenceLines(DecompileFixture& f, int sequence) {
  std::string qc;
  TextWriter writer(&qc);
  WriteSequenceAnimations(f.context(), f.animations(), writer, sequence);
  return qc;
}

TEST(WriteAnimationSmd, OneFrameGivesTwoTimeBlocksOfFrameZero) {
  ModelDescription d = TwoBones();
  d.animations = {Animation("idle", 1)};
  // With rotations kept, the root line shows the model's own numbers. With option 0 its position
  // would read 0, -1.5, 0.
  DecompileFixture f(d, kDecompileKeepRotations);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(WriteToString(f, 0), Crlf("version 1\n"
                                      "nodes\n"
                                      "  0 \"root\" -1\n"
                                      "  1 \"child\" 0\n"
                                      "end\n"
                                      "skeleton\n"
                                      "time 0\n"
                                      "  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                                      "  1 0.000000 0.000000 2.000000 0.000000 0.000000 0.000000\n"
                                      "time 1\n"
                                      "  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                                      "  1 0.000000 0.000000 2.000000 0.000000 0.000000 0.000000\n"
                                      "end\n"));
}

// Frame 0 is written twice, so three frames fill times 0 to 3 with x = 10, 10, 20 and 30.
TEST(WriteAnimationSmd, TimeKPlusOneHoldsFrameK) {
  ModelDescription d = TwoBones();
  MdlAnimation walk = Animation("walk", 3);
  MdlBoneAnim r;
  r.bone = 1;
  // Only x has a stream. The axes without one stay at the bone's own position, which is why z
  // remains 2 in each block.
  r.positionStreams =
      test::MdlAxisStreams{test::StreamOf({10, 20, 30}), std::nullopt, std::nullopt};
  walk.data.bones = {r};
  d.animations = {walk};
  DecompileFixture f(d, kDecompileKeepRotations);
  ASSERT_TRUE(f.ok());
  const std::string text = WriteToString(f, 0);
  EXPECT_NE(text.find(Crlf("time 0\n  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                           "  1 10.000000 0.000000 2.000000")),
            std::string::npos);
  EXPECT_NE(text.find(Crlf("time 1\n  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                           "  1 10.000000 0.000000 2.000000")),
            std::string::npos);
  EXPECT_NE(text.find(Crlf("time 3\n  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                           "  1 30.000000 0.000000 2.000000")),
            std::string::npos);
  EXPECT_EQ(text.find("time 4"), std::string::npos);
}

TEST(WriteAnimationSmd, ExactOptionWritesFrameKAtTimeK) {
  ModelDescription d = TwoBones();
  MdlAnimation walk = Animation("walk", 3);
  MdlBoneAnim r;
  r.bone = 1;
  r.positionStreams =
      test::MdlAxisStreams{test::StreamOf({10, 20, 30}), std::nullopt, std::nullopt};
  walk.data.bones = {r};
  d.animations = {walk};
  // The exact option leaves out the doubled first frame: times 0 to 2 hold 10, 20 and 30, and
  // there is no time 3.
  DecompileFixture f(d, kDecompileKeepRotations | kDecompileExactFrames);
  ASSERT_TRUE(f.ok());
  const std::string text = WriteToString(f, 0);
  for (const char* block : {"time 0\n  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                            "  1 10.000000 0.000000 2.000000",
                            "time 1\n  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                            "  1 20.000000 0.000000 2.000000",
                            "time 2\n  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                            "  1 30.000000 0.000000 2.000000"})
    EXPECT_NE(text.find(Crlf(block)), std::string::npos) << block;
  EXPECT_EQ(text.find("time 3"), std::string::npos);
}

struct RootCase {
  const char* what;
  int options;
  const char* rootLine;
};

class RootRotation : public testing::TestWithParam<RootCase> {};

TEST_P(RootRotation, RootBoneLine) {
  ModelDescription d;
  // Root and child have the same position, so their lines differ only through the turn, and the
  // child's unchanged 10 shows that the turn is for the bone without a parent.
  d.bones = {Bone("root", -1, {10, 0, 0}), Bone("child", 0, {10, 0, 0})};
  d.animations = {Animation("idle", 1)};
  DecompileFixture f(d, GetParam().options);
  ASSERT_TRUE(f.ok());
  const std::string text = WriteToString(f, 0);
  EXPECT_NE(text.find(Crlf(std::string("time 0\n") + GetParam().rootLine + "\n")),
            std::string::npos)
      << text;
  // The child is never turned.
  EXPECT_NE(text.find(Crlf("  1 10.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n")),
            std::string::npos);
}

// The turn is -90 degrees about z: (x, y, z) becomes (y, -x, z), so (10, 0, 0) gives (0, -10, 0)
// with the angle -1.570796. The last case combines the option with bit 1 and has to behave like
// the option alone.
INSTANTIATE_TEST_SUITE_P(
    Options, RootRotation,
    testing::Values(RootCase{"fixed", 0,
                             "  0 0.000000 -10.000000 0.000000 0.000000 0.000000 -1.570796"},
                    RootCase{"kept", kDecompileKeepRotations,
                             "  0 10.000000 0.000000 0.000000 0.000000 0.000000 0.000000"},
                    RootCase{"kept, with the other option bit", kDecompileKeepRotations | 1,
                             "  0 10.000000 0.000000 0.000000 0.000000 0.000000 0.000000"}),
    test::CaseName());

TEST(WriteDeltaReferenceSmd, WritesTheDefaultPoseTwiceWithRootsTurnedLikeTheAnimations) {
  // The compiler turns the roots of the reference back as it does the animations'; a reference
  // left unturned made every delta animation come back turned by 90 degrees.
  ModelDescription d = TwoBones();
  // A turn of 90 degrees about z, as 2 * acos(sqrt(0.5)) = 1.570796. It gives the child a rotation
  // that must come out the same under both options.
  d.bones[1].quaternion = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
  for (int options : {0, kDecompileKeepRotations}) {
    DecompileFixture f(d, options);
    ASSERT_TRUE(f.ok());
    std::string text;
    TextWriter writer(&text);
    ASSERT_TRUE(WriteDeltaReferenceSmd(f.context(), writer));
    // Only the root line depends on the option: (1.5, 0, 0) turned by -90 degrees about z is (0,
    // -1.5, 0).
    const std::string block =
        std::string(options == 0 ? "  0 0.000000 -1.500000 0.000000 0.000000 0.000000 -1.570796\n"
                                 : "  0 1.500000 0.000000 0.000000 0.000000 0.000000 0.000000\n") +
        "  1 0.000000 0.000000 2.000000 0.000000 0.000000 1.570796\n";
    EXPECT_EQ(text, Crlf("version 1\nnodes\n  0 \"root\" -1\n  1 \"child\" 0\nend\nskeleton\n"
                         "time 0\n" +
                         block + "time 1\n" + block + "end\n"))
        << options;
  }
}

TEST(WriteSequenceAnimations, InlineAndPlainAnimations) {
  ModelDescription d = TwoBones();
  // The @ marks an animation that belongs inline to its sequence: it gets a file, named without
  // the @, but no $animation line. The looping flag adds the word loop to the other one's line.
  d.animations = {Animation("@walk", 2), Animation("run", 5, kAnimationLooping)};
  d.sequences = {Sequence("walk", {0}), Sequence("run", {1})};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());

  EXPECT_EQ(SequenceLines(f, 0), "");
  EXPECT_TRUE(f.OutputExists("walk.smd"));
  EXPECT_EQ(SequenceLines(f, 1), Crlf("$animation run \"run\" loop fps 30.000000\n"));
  EXPECT_TRUE(f.OutputExists("run.smd"));
  EXPECT_EQ(f.Log(), "Creating walk.smd\r\nCreating run.smd\r\n");
  // With CRLF the first line has 11 bytes and the second 7, so 18 cover both.
  EXPECT_EQ(f.Output("run.smd").substr(0, 18), Crlf("version 1\nnodes\n"));
}

TEST(WriteSequenceAnimations, OneDeltaReferencePerJobBeforeTheFirstDeltaLine) {
  ModelDescription d = TwoBones();
  d.animations = {Animation("base", 1), Animation("aim", 1, kAnimationDelta),
                  Animation("flinch", 2, kAnimationDelta)};
  d.sequences = {Sequence("aims", {0, 1, 2}, 3, 1)};
  const std::string expected = Crlf(
      "$animation base \"base\" fps 30.000000\n"
      "$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"
      "$animation aim \"aim\" fps 30.000000 subtract hollowcast_delta.smd 0\n\n"
      "$animation flinch \"flinch\" fps 30.000000 subtract hollowcast_delta.smd 0\n\n");

  // Two jobs one after the other: each gets its own delta reference file and line.
  for (int job = 0; job < 2; ++job) {
    DecompileFixture f(d);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(SequenceLines(f, 0), expected) << "job " << job;
    EXPECT_TRUE(f.OutputExists("hollowcast_delta.smd"));
    EXPECT_EQ(f.animations().delta.name, "hollowcast_delta.smd");
    EXPECT_TRUE(f.animations().deltaReferenceWritten);
    // Met again in the same job: no second reference.
    EXPECT_EQ(SequenceLines(f, 0).find("hollowcast_delta.smd \""), std::string::npos);
  }
}

TEST(WriteSequenceAnimations, DeltaAnimationWithoutFramesStillMakesTheReference) {
  ModelDescription d = TwoBones();
  d.animations = {Animation("empty", 0, kAnimationDelta)};
  d.sequences = {Sequence("empty", {0})};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  // Without frames the animation gets neither a file nor a line of its own. The reference appears
  // all the same, because the delta flag calls for it and not the frames.
  EXPECT_EQ(SequenceLines(f, 0),
            Crlf("$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"));
  EXPECT_TRUE(f.OutputExists("hollowcast_delta.smd"));
  EXPECT_FALSE(f.OutputExists("empty.smd"));
}

TEST(WriteSequenceAnimations, NamesFromTheModelStayInsideTheOutputFolder) {
  ModelDescription d = TwoBones();
  d.animations = {Animation("..\\..\\evil", 1), Animation("sub\\walk", 1)};
  d.sequences = {Sequence("both", {0, 1}, 2, 1)};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  // The names are no bare words: written quoted. The files lie in the output folder itself.
  EXPECT_EQ(SequenceLines(f, 0), Crlf("$animation \"..\\..\\evil\" \"evil\" fps 30.000000\n"
                                      "$animation \"sub\\walk\" \"walk\" fps 30.000000\n"));
  EXPECT_TRUE(f.OutputExists("evil.smd"));
  EXPECT_TRUE(f.OutputExists("walk.smd"));
  EXPECT_FALSE(f.OutputExists("sub"));
}

TEST(WriteSequenceAnimations, RefusesAFrameCountTheFileCannotBack) {
  ModelDescription d = TwoBones();
  d.animations = {Animation("huge", 2000000000), Animation("fine", 1)};
  d.sequences = {Sequence("huge", {0}), Sequence("fine", {1})};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  // No line names the file that was not written: the bind pose stands in for it.
  EXPECT_EQ(SequenceLines(f, 0), "");
  EXPECT_EQ(AnimationReference(f.context(), f.animations(), 0), "hollowcast_idle");
  EXPECT_TRUE(f.OutputExists("hollowcast_idle.smd"));
  EXPECT_FALSE(f.OutputExists("huge.smd"));
  EXPECT_NE(f.Log().find("animation \"huge\" claims 2000000000 frames"), std::string::npos)
      << f.Log();
  // The job goes on with the next animation.
  SequenceLines(f, 1);
  EXPECT_TRUE(f.OutputExists("fine.smd"));
}

TEST(WriteSequenceAnimations, ATableOutsideTheFileIsReported) {
  ModelDescription d = TwoBones();
  d.animations = {Animation("a", 1)};
  d.sequences = {Sequence("grid", {0})};
  // Set after Sequence() so that the sizes claim far more than the single entry given. The
  // product, 10000000000, does not fit in 32 bits and would wrap to 1410065408, so the size has to
  // be worked out in a wider type.
  d.sequences[0].groupSize0 = 100000;
  d.sequences[0].groupSize1 = 100000;
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  // The table is refused as a whole, so the one entry that does exist gives no line either.
  EXPECT_EQ(SequenceLines(f, 0), "");
  EXPECT_NE(f.Log().find("100000 x 100000 entries lies outside the model file"), std::string::npos)
      << f.Log();
}

}  // namespace
}  // namespace kw
