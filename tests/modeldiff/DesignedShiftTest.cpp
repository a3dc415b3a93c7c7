// The allowance for the designed shift of a decompile without exact frames: B's animations one
// frame longer with frame k at k + 1 (their IK rules, layers and movement pieces moved with
// them, events at their frame numbers) and texture v + 1. Each case changes one property of
// B: the designed change is accepted and reported apart, counted only when strict; a real
// change of the same property (two frames, v + 0.5) is still a difference.
#include <gtest/gtest.h>

#include <functional>

#include "DiffFixture.h"
#include "modeldiff/ReportJson.h"

namespace kw::test {
namespace {

const char kFrames[] = "animations: one frame longer, frame k at k + 1";
const char kEvents[] = "sequences: events at their frame numbers, one frame longer";
const char kLayers[] = "sequences: layers moved with the frames";
const char kMoves[] = "animations: movement pieces a frame later";

// B's animations as the decompile gives them back: one frame longer, frame f holding A's
// f - lead (lead 1 is the designed shift). The fixture's animations have 5 frames.
void ShiftFrames(DiffFixture& b, int lead) {
  MdlAnimation &idle = b.model.animations[0], &walk = b.model.animations[1];
  idle.frameCount = walk.frameCount = 6;
  idle.data.bones = {FixtureBoneAnim(0, 6, 1, lead), FixtureBoneAnim(2, 6, 7, lead)};
  walk.data.bones = {FixtureBoneAnim(1, 6, 3, lead)};
}

// The walk sequence's layer (0.25 is frame 1 of 5).
void Layer(DiffFixture& f, float start, float peak, float tail, float end) {
  f.model.sequences[1].layers = {AutoLayerRecord{0, 0, kLayerCrossFade, start, peak, tail, end}};
}

// A with its layer on frames, and B as the decompile without exact frames and the compiler give
// it back: the frames shifted by one; the idle event at frame 2 of 5 (0.5) keeping frame 2 of
// B's 6 (0.4); the layer's frames 1 2 3 4 of 5 at 2 3 4 5 of 6; the walk's piece, 100 units
// along x ending at frame 4 at 25 units a second, taken out from a frame earlier: ending at 5,
// 125 units from there, its speed counted over the cycle 5 / 4 times 25. The IK rule, 0 0 1 1,
// stays.
void DesignedShift(DiffFixture& a, DiffFixture& b) {
  ShiftFrames(b, 1);
  b.model.sequences[0].events[0].cycle = 0.4f;
  Layer(a, 0.25f, 0.5f, 0.75f, 1);
  Layer(b, 0.4f, 0.6f, 0.8f, 1);
  MovementRecord& m = b.model.animations[1].movements[0];
  m.endFrame = 5;
  m.position = {125, 0, 0};
  m.v0 = m.v1 = 31.25f;  // over the cycle of 6 frames, not 5
}

void AddToV(DiffFixture& f, float offset) {
  for (MdlMesh& mesh : f.model.bodyParts[0].models[0].meshes)
    for (auto& v : mesh.vertices) v.texCoord[1] += offset;
}

// The idle animation's IK rule ending at cycle `end`, its tail with it.
void RuleEnd(DiffFixture& f, float end) {
  IkRuleRecord& r = f.model.animations[0].ikRules[0].record;
  r.tail = r.end = end;
}

struct ShiftCase {
  const char* name;
  std::function<void(DiffFixture& a, DiffFixture& b)> change;
  std::set<std::string> properties;  // what the report holds
  bool accepted;                     // the same apart from the designed shift
};

const ShiftCase kCases[] = {
    {"everything shifted by one", DesignedShift, {kFrames, kEvents, kLayers, kMoves}, true},
    {"frames shifted by two",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       ShiftFrames(b, 2);
     },
     {"animation \"idle\"", "animation \"walk\"", kEvents, kLayers, kMoves},
     false},
    {"frames one longer, not shifted",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       ShiftFrames(b, 0);
     },
     {"animation \"idle\"", "animation \"walk\"", kEvents, kLayers, kMoves},
     false},
    // A's rule ends at frame 2 of 5 (0.5); the decompile writes it at 3 of B's 6: 0.6.
    {"IK rule moved with its frames",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       RuleEnd(a, 0.5f);
       RuleEnd(b, 0.6f);
     },
     {kFrames, kEvents, kLayers, kMoves, "animations: IK rules moved with the frames"},
     true},
    {"IK rule left at its cycle",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       RuleEnd(a, 0.5f);
       RuleEnd(b, 0.5f);
     },
     {kFrames, kEvents, kLayers, kMoves, "animations: IK rules"},
     false},
    {"IK rule moved two frames",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       RuleEnd(a, 0.5f);
       RuleEnd(b, 0.8f);
     },
     {kFrames, kEvents, kLayers, kMoves, "animations: IK rules"},
     false},
    // A numbered event has the name offset 0: its cycle, which the shift changes, is no name.
    {"numbered event at its frame number",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       a.model.sequences[0].events[0].nameOffsetZero = true;
       b.model.sequences[0].events[0].nameOffsetZero = true;
     },
     {kFrames, kEvents, kLayers, kMoves},
     true},
    {"event left at its cycle",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       b.model.sequences[0].events[0].cycle = 0.5f;
     },
     {kFrames, kLayers, kMoves, "sequences: events"},
     false},
    {"event moved with the frames",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       b.model.sequences[0].events[0].cycle = 0.6f;
     },
     {kFrames, kLayers, kMoves, "sequences: events"},
     false},
    {"layer left at its cycles",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       Layer(b, 0.25f, 0.5f, 0.75f, 1);
     },
     {kFrames, kEvents, kMoves, "sequences: layers"},
     false},
    {"movement piece two frames later",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       b.model.animations[1].movements[0].endFrame = 6;
     },
     {kFrames, kEvents, kLayers, "animations: movement pieces"},
     false},
    {"movement piece a frame later at its old speed",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       MovementRecord& m = b.model.animations[1].movements[0];
       m.v0 = m.v1 = 25;
     },
     {kFrames, kEvents, kLayers, "animations: movement pieces"},
     false},
    {"movement piece a frame later, from frame 0",
     [](DiffFixture& a, DiffFixture& b) {
       DesignedShift(a, b);
       b.model.animations[1].movements[0].position = {100, 0, 0};
     },
     {kFrames, kEvents, kLayers, "animations: movement pieces"},
     false},
    {"v + 1",
     [](DiffFixture&, DiffFixture& b) { AddToV(b, 1.0f); },
     {"vertices: texture coordinates v + 1"},
     true},
    {"v + 0.5",
     [](DiffFixture&, DiffFixture& b) { AddToV(b, 0.5f); },
     {"vertices: texture coordinates"},
     false},
    {"v + 2",
     [](DiffFixture&, DiffFixture& b) { AddToV(b, 2.0f); },
     {"vertices: texture coordinates"},
     false},
    {"u + 1",
     [](DiffFixture&, DiffFixture& b) {
       for (auto& v : b.model.bodyParts[0].models[0].meshes[0].vertices) v.texCoord[0] += 1.0f;
     },
     {"vertices: texture coordinates"},
     false},
};

class DesignedShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(DesignedShiftTest, AcceptsTheDesignedChangeOnly) {
  const ShiftCase& c = GetParam();
  DiffFixture a = MakeDiffFixture(), b = MakeDiffFixture();
  c.change(a, b);
  DiffOptions allowed;
  allowed.designedShift = true;
  const DiffReport report = DiffFixtures(a, b, allowed);
  EXPECT_EQ(PropertiesOf(report), c.properties) << ReportLines(report);
  if (!c.accepted) {
    EXPECT_EQ(report.Verdict(), DiffVerdict::Differs) << ReportLines(report);
    return;
  }
  EXPECT_EQ(report.Verdict(), DiffVerdict::SameApartFromShift) << ReportLines(report);
  EXPECT_EQ(report.ShiftedCount(), static_cast<int64_t>(c.properties.size()));
  EXPECT_NE(ReportLines(report).find("(the designed one-frame shift)"), std::string::npos);
  EXPECT_NE(ReportJson(report).find("\"kind\": \"the designed one-frame shift\""),
            std::string::npos);

  // Counted when strict; a difference without the allowance.
  DiffOptions strict = allowed;
  strict.strict = true;
  EXPECT_EQ(DiffFixtures(a, b, strict).Verdict(), DiffVerdict::Differs);
  const DiffReport plain = DiffFixtures(a, b);
  EXPECT_EQ(plain.Verdict(), DiffVerdict::Differs) << ReportLines(plain);
  EXPECT_EQ(plain.ShiftedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, DesignedShiftTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShiftCase>& param) {
                           std::string n = param.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// The designed shift beside what the compiler recomputes: the verdict says both.
TEST(DesignedShift, BesideRecomputedTheVerdictSaysBoth) {
  DiffFixture a = MakeDiffFixture(), b = MakeDiffFixture();
  AddToV(b, 1.0f);
  b.model.sequences[1].boundsMax = {10, 10, 70};
  DiffOptions allowed;
  allowed.designedShift = true;
  const DiffReport report = DiffFixtures(a, b, allowed);
  EXPECT_EQ(report.Verdict(), DiffVerdict::SameApartFromShiftAndRecomputed) << ReportLines(report);
  EXPECT_EQ(VerdictLine(report),
            "same apart from the designed one-frame shift and what the compiler recomputes (1 and "
            "1 property)");
  EXPECT_NE(ReportJson(report).find("\"shifted\": 1"), std::string::npos) << ReportJson(report);
}

}  // namespace
}  // namespace kw::test
