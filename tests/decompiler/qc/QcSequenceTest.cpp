// The "$sequence" lines: inline and delta sequences, options, graph nodes, event frames and the
// blend grid, each against its expected text.
#include <gtest/gtest.h>

#include "decompiler/anim/CaseName.h"
#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/qc/DecompiledQc.h"

namespace kw {
namespace {

using test::Crlf;
using test::DecompileFixture;
using test::MdlAnimation;
using test::MdlEvent;
using test::MdlSequence;
using test::ModelDescription;
using test::WrittenQc;

// The defaults give a one-frame animation at 30 fps with no flags, so a case spells out only what
// it is about. The name goes in as given, including a leading "@", which decides how the QC refers
// to the animation.
MdlAnimation Animation(const char* name, int frames = 1, int flags = 0, float fps = 30) {
  MdlAnimation a;
  a.name = name;
  a.frameCount = frames;
  a.flags = flags;
  a.fps = fps;
  return a;
}

// The numbers are indexes into the description's animation table, and the default names its first
// animation. Passing {} leaves the table empty. Group sizes and blend count keep the defaults of
// MdlSequence, so a case with more than one cell must set them itself to match the table.
MdlSequence Sequence(const char* label, std::vector<int16_t> animations = {0}) {
  MdlSequence s;
  s.label = label;
  s.animations = std::move(animations);
  return s;
}

// One row of the table below. The test turns the "\n" in the expected text into CRLF before
// comparing, so cases are written with plain line feeds.
struct SequenceCase {
  const char* what;
  std::vector<MdlAnimation> animations;
  MdlSequence sequence;
  const char* expected;  // everything the QC gets from the sequence
  // Last and with a default, so that cases without graph nodes can leave it out. Sequences count
  // these names from 1: node 2 of {"standing", "crouching"} is "crouching".
  std::vector<std::string> nodeNames = {};
};

class SequenceLines : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceLines, AreWrittenAsExpected) {
  const SequenceCase& c = GetParam();
  ModelDescription d;
  d.bones[0].name = "root";
  d.animations = c.animations;
  d.sequences = {c.sequence};
  d.nodeNames = c.nodeNames;
  d.surfaceProp = "x";
  d.poseParameters = {{"move_x", 0, 0, 1, 0}, {"move_y", 0, -90, 90, 0}};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string text = WrittenQc(f);
  const std::string head = Crlf("$surfaceprop \"x\"\n$illumposition 0.000 0.000 0.000\n");
  const size_t start = text.find(head);
  ASSERT_NE(start, std::string::npos) << text;
  EXPECT_EQ(text.substr(start + head.size()), Crlf(c.expected));
}

// Lets a case set fields inside the initializer list: the sequence comes in by value, is changed
// and is handed back. The change is a plain function pointer, so the lambdas passed here can't
// capture anything.
MdlSequence With(MdlSequence s, void (*change)(MdlSequence&)) {
  change(s);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SequenceLines,
    testing::Values(
        SequenceCase{"inline by at sign",
                     {Animation("@idle")},
                     Sequence("idle"),
                     "$sequence idle \"idle\" fps 30.00\n"},
        SequenceCase{"inline delta subtracts the reference",
                     {Animation("@aim", 1, kAnimationDelta)},
                     Sequence("aim"),
                     "$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"
                     "$sequence aim \"aim\" fps 30.00 subtract hollowcast_delta.smd 0\n"},
        SequenceCase{"inline by equal name",
                     {Animation("run", 1, kAnimationDelta)},
                     Sequence("run"),
                     "$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"
                     "$animation run \"run\" fps 30.000000 subtract hollowcast_delta.smd 0\n\n"
                     "$sequence run \"run\" fps 30.00 subtract hollowcast_delta.smd 0\n"},
        SequenceCase{"not inline: the animation line subtracts",
                     {Animation("aim_anim", 1, kAnimationDelta)},
                     Sequence("aim"),
                     "$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"
                     "$animation aim_anim \"aim_anim\" fps 30.000000 subtract hollowcast_delta.smd "
                     "0\n\n"
                     "$sequence aim \"aim_anim\" fps 30.00\n"},
        SequenceCase{"loop and activity",
                     {Animation("@walk", 11, 0, 24)},
                     With(Sequence("walk"),
                          [](MdlSequence& s) {
                            s.flags = kSequenceLooping;
                            s.activityName = "ACT_WALK";
                            s.activityWeight = 1;
                          }),
                     "$sequence walk \"walk\" loop ACT_WALK 1 fps 24.00\n"},
        SequenceCase{"activity without weight is left out",
                     {Animation("@walk")},
                     With(Sequence("walk"), [](MdlSequence& s) { s.activityName = "ACT_WALK"; }),
                     "$sequence walk \"walk\" fps 30.00\n"},
        SequenceCase{"no frame rate",
                     {Animation("@still", 1, 0, 0)},
                     Sequence("still"),
                     "$sequence still \"still\"\n"},
        SequenceCase{"node",
                     {Animation("@stand")},
                     With(Sequence("stand"), [](MdlSequence& s) { s.entryNode = s.exitNode = 2; }),
                     "$sequence stand \"stand\" fps 30.00 node crouching\n",
                     {"standing", "crouching"}},
        SequenceCase{"transition",
                     {Animation("@up")},
                     With(Sequence("up"),
                          [](MdlSequence& s) {
                            s.entryNode = 2;
                            s.exitNode = 1;
                          }),
                     "$sequence up \"up\" fps 30.00 transition crouching standing\n",
                     {"standing", "crouching"}},
        SequenceCase{"reversible transition",
                     {Animation("@up")},
                     With(Sequence("up"),
                          [](MdlSequence& s) {
                            s.entryNode = 1;
                            s.exitNode = 2;
                            s.nodeFlags = 1;
                          }),
                     "$sequence up \"up\" fps 30.00 rtransition standing crouching\n",
                     {"standing", "crouching"}},
        // The compiler refuses an empty node name: a node whose name cannot be read gets one.
        SequenceCase{"transition from a node without a name",
                     {Animation("@up")},
                     With(Sequence("up"),
                          [](MdlSequence& s) {
                            s.entryNode = 3;
                            s.exitNode = 1;
                          }),
                     "$sequence up \"up\" fps 30.00 transition node_3 standing\n",
                     {"standing", "crouching"}},
        SequenceCase{"node without a name",
                     {Animation("@stand")},
                     With(Sequence("stand"), [](MdlSequence& s) { s.entryNode = s.exitNode = 5; }),
                     "$sequence stand \"stand\" fps 30.00 node node_5\n",
                     {"standing"}},
        SequenceCase{"events at their frames",
                     {Animation("@fire", 31)},
                     With(Sequence("fire"),
                          [](MdlSequence& s) {
                            s.events = {MdlEvent{0.5f, 1004, 0, "attack", ""},
                                        MdlEvent{0, 0, 0, "", "AE_FOOTSTEP"},
                                        MdlEvent{1, 0, 0, "", ""}};
                          }),
                     "$sequence fire \"fire\" fps 30.00 {\n"
                     "  { event 1004 15 \"attack\" }\n"
                     "  { event AE_FOOTSTEP 0 }\n"
                     "  { event 30 }\n"
                     "}\n\n"},
        // 10 x 0.35f is just below 3.5, so the frame is 3; in single precision it would be 4.
        SequenceCase{"event frame from the exact product",
                     {Animation("@fire", 11)},
                     With(Sequence("fire"),
                          [](MdlSequence& s) {
                            s.events = {MdlEvent{0.35f, 0, 0, "", ""}};
                          }),
                     "$sequence fire \"fire\" fps 30.00 {\n"
                     "  { event 3 }\n"
                     "}\n\n"},
        SequenceCase{
            "blend grid of three by three",
            {Animation("a0"), Animation("a1"), Animation("a2"), Animation("a3"), Animation("a4"),
             Animation("a5"), Animation("a6"), Animation("a7"), Animation("a8")},
            With(Sequence("blend", {0, 1, 2, 3, 4, 5, 6, 7, 8}),
                 [](MdlSequence& s) {
                   s.blendCount = 9;
                   s.groupSize0 = s.groupSize1 = 3;
                   s.paramIndex0 = 0;
                   s.paramEnd0 = 1;
                   s.paramIndex1 = 1;
                   s.paramStart1 = -45;
                   s.paramEnd1 = 45;
                 }),
            "$animation a0 \"a0\" fps 30.000000\n$animation a3 \"a3\" fps 30.000000\n"
            "$animation a6 \"a6\" fps 30.000000\n$animation a1 \"a1\" fps 30.000000\n"
            "$animation a4 \"a4\" fps 30.000000\n$animation a7 \"a7\" fps 30.000000\n"
            "$animation a2 \"a2\" fps 30.000000\n$animation a5 \"a5\" fps 30.000000\n"
            "$animation a8 \"a8\" fps 30.000000\n"
            "$sequence blend {\n"
            " a0 a1 a2 a3 a4 a5 a6 a7 a8\n"
            "  blendwidth 3\n"
            "  blend move_x 0.000000 1.000000\n"
            "  blend move_y -45.000000 45.000000\n"
            "  fps 30.00\n"
            "}\n"},
        SequenceCase{"blend range of the sequence, reversed",
                     {Animation("@l"), Animation("@r")},
                     With(Sequence("turn", {0, 1}),
                          [](MdlSequence& s) {
                            s.blendCount = 2;
                            s.groupSize0 = 2;
                            s.paramIndex0 = 0;
                            s.paramStart0 = 1;
                            s.paramEnd0 = 0.25f;
                          }),
                     "$sequence turn {\n"
                     " l r\n"
                     "  blendwidth 2\n"
                     "  blend move_x 1.000000 0.250000\n"
                     "  fps 30.00\n"
                     "}\n"},
        SequenceCase{"blended delta with events and autoplay",
                     {Animation("@l", 11, kAnimationDelta), Animation("@r", 11, kAnimationDelta)},
                     With(Sequence("aim", {0, 1}),
                          [](MdlSequence& s) {
                            s.flags = kSequenceDelta | kSequencePost | kSequenceAutoplay;
                            s.blendCount = 2;
                            s.groupSize0 = 2;
                            s.events = {MdlEvent{0.5f, 7, 0, "", ""}};
                          }),
                     "$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"
                     "$sequence aim {\n"
                     " l r\n"
                     "  blendwidth 2\n"
                     "  fps 30.00 delta autoplay subtract hollowcast_delta.smd 0\n"
                     "  { event 7 5 }\n"
                     "}\n"},
        SequenceCase{"every flag and fade the sequence holds",
                     {Animation("@pose")},
                     With(Sequence("pose"),
                          [](MdlSequence& s) {
                            s.flags = kSequenceSnap | kSequenceRealtime | kSequenceHidden |
                                      kSequencePost | kSequenceWorldSpace;
                            s.fadeInTime = 0.5f;
                            s.fadeOutTime = 0;
                          }),
                     "$sequence pose \"pose\" fps 30.00 post snap realtime hidden worldspace "
                     "fadein 0.500 fadeout 0.000\n"},
        // "delta" makes a post sequence too: a delta without the post flag is "predelta".
        SequenceCase{"inline delta without the post flag",
                     {Animation("@aim", 1, kAnimationDelta)},
                     With(Sequence("aim"), [](MdlSequence& s) { s.flags = kSequenceDelta; }),
                     "$animation hollowcast_delta.smd \"hollowcast_delta.smd\" fps 30\n"
                     "$sequence aim \"aim\" fps 30.00 predelta subtract hollowcast_delta.smd 0\n"},
        SequenceCase{"placeholder for an including model",
                     {Animation("@idle")},
                     With(Sequence("reload", {}),
                          [](MdlSequence& s) {
                            s.flags = kSequenceOverride;
                            s.groupSize0 = s.groupSize1 = s.blendCount = 0;
                          }),
                     // The animation no sequence names is kept all the same.
                     "$declaresequence \"reload\"\n$animation @idle \"idle\" fps 30.000000\n"},
        SequenceCase{"inline name leaving the folder names the file written",
                     {Animation("@../x")},
                     Sequence("x"),
                     "$sequence x \"x\" fps 30.00\n"}),
    test::CaseName());

// A job whose delta reference was decided without a name (the fuzzed models reach it): the
// compiler cannot subtract from a reference without a name, so neither the inline sequence nor
// the animation line gets an empty "subtract", and the log says so for each.
TEST(SequenceLines, ADeltaWithoutAReferenceNamesNoEmptyOne) {
  ModelDescription d;
  d.animations = {Animation("@aim", 1, kAnimationDelta), Animation("nod", 1, kAnimationDelta)};
  d.sequences = {Sequence("aim"), Sequence("nod", {1})};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  f.animations().deltaReferenceWritten = true;
  const std::string text = WrittenQc(f);
  EXPECT_NE(text.find("$sequence aim \"aim\" fps 30.00"), std::string::npos) << text;
  EXPECT_NE(text.find("$animation nod \"nod\" fps 30.000000"), std::string::npos) << text;
  EXPECT_EQ(text.find("subtract"), std::string::npos) << text;
  const std::string log = f.Log();
  const size_t first = log.find("written without \"subtract\"");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("written without \"subtract\"", first + 1), std::string::npos) << log;
}

TEST(SequenceLines, AnEmptyTableWritesTheAnimationItsSequenceNames) {
  ModelDescription d;
  d.animations = {Animation("first"), Animation("second")};
  MdlSequence s = Sequence("included", {});
  s.groupSize0 = s.groupSize1 = 0;
  d.sequences = {s};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string text = WrittenQc(f);
  // Whichever animation the empty table's one cell gives, the QC defines it and its file exists.
  const size_t line = text.find("$sequence included \"");
  ASSERT_NE(line, std::string::npos) << text;
  const size_t nameStart = line + std::string("$sequence included \"").size();
  const std::string name = text.substr(nameStart, text.find('"', nameStart) - nameStart);
  ASSERT_FALSE(name.empty()) << text;
  EXPECT_NE(text.find("$animation " + name + " \"" + name + "\""), std::string::npos) << text;
  EXPECT_TRUE(f.OutputExists(name + ".smd")) << name;
}

TEST(SequenceAnimations, EachAnimationIsWrittenOnceWhateverUsesIt) {
  // Two sequences and a grid share animations: the compiler refuses a second "$animation" of a
  // name, and each file need be written once; the log names the file at every meeting.
  ModelDescription d;
  d.animations = {Animation("@l"), Animation("shared")};
  MdlSequence grid = Sequence("aim", {0, 1});
  grid.blendCount = 2;
  grid.groupSize0 = 2;
  d.sequences = {grid, Sequence("still", {1}), Sequence("left", {0})};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string text = WrittenQc(f);
  EXPECT_TRUE(f.OutputExists("l.smd"));
  EXPECT_TRUE(f.OutputExists("shared.smd"));
  EXPECT_EQ(f.Log(),
            "Creating l.smd\r\nCreating shared.smd\r\nCreating shared.smd\r\nCreating l.smd\r\n");
  // The job's budget counts every byte written: the two files, each written once.
  EXPECT_EQ(f.context().output.Budget().used.load(),
            static_cast<int64_t>(f.Output("l.smd").size() + f.Output("shared.smd").size()));
  const std::string sequences = text.substr(text.find("$animation"));
  EXPECT_EQ(sequences, Crlf("$animation shared \"shared\" fps 30.000000\n"
                            "$sequence aim {\n l shared\n  blendwidth 2\n  fps 30.00\n}\n"
                            "$sequence still \"shared\" fps 30.00\n"
                            "$sequence left \"l\" fps 30.00\n"));
}

}  // namespace
}  // namespace kw
