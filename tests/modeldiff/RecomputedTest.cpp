// What the compiler recomputes on every compile is reported as "recomputed by the compiler", not
// as a difference: the verdict is "same apart from what the compiler recomputes", and --strict
// counts it. Each case changes one such property of the fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DiffFixture.h"

namespace kw::test {
namespace {

// Level 0: the fixture's skin triangles; level 1: one triangle, over a vertex only it uses.
void AddLowerLevel(DiffFixture& f, Vec3f lowerOnly) {
  MdlMesh& skin = f.model.bodyParts[0].models[0].meshes[0];
  skin.vertices.push_back(MakeVertex(lowerOnly, {0, 0, 1}, 0.5f, 0.5f, {{0, 1.0f}}));
  MdlModel& model = f.model.bodyParts[0].models[0];
  auto level = [&](std::vector<uint16_t> meshVertices, std::vector<uint16_t> indices) {
    MdlLod lod;
    lod.meshes = {MdlStripMesh{{MdlStripGroup{meshVertices, indices, {}, 0}}, 0},
                  MdlStripMesh{{MdlStripGroup{{0, 1, 2}, {0, 1, 2}, {}, 0}}, 0}};
    return lod;
  };
  model.lods = {level({0, 1, 2, 3}, {0, 1, 2, 1, 3, 2}), level({0, 1, 4}, {0, 1, 2})};
  model.lods[1].switchPoint = 12;
}

// A second vertex in the place of skin vertex 0, alike in all but its normal, which is turned
// by `degrees` about the y axis; the compiler welds it into vertex 0 when that is under two.
// With another u it is no twin, and nothing is welded.
void AddTwinOfFirstVertex(DiffFixture& f, float degrees, float u = 0) {
  MdlMesh& skin = f.model.bodyParts[0].models[0].meshes[0];
  const float r = degrees * 3.14159265f / 180.0f;
  skin.vertices.push_back(MakeVertex({0, 0, 0}, {std::sin(r), 0, std::cos(r)}, u, 0, {{0, 1.0f}}));
  skin.triangles.push_back({4, 1, 3});
}

// The welded side: the twin keeps vertex 0's normal.
void AddWeldedTwin(DiffFixture& f) {
  AddTwinOfFirstVertex(f, 0);
}

// A tetrahedron of 1/6 cubic unit (under the size the compiler's hull builder flattens) at `at`.
PhyHull SmallHull(Vector3 at) {
  PhyHull h;
  h.points = {at, {at.x + 1, at.y, at.z}, {at.x, at.y + 1, at.z}, {at.x, at.y, at.z + 1}};
  h.triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  return h;
}

// A flat hull of three points: both faces of one triangle.
PhyHull FlatHull(Vector3 p, Vector3 q, Vector3 r) {
  PhyHull h;
  h.points = {p, q, r};
  h.triangles = {{0, 1, 2}, {0, 2, 1}};
  return h;
}

// The walk animation's bone ("spine") stored in steps of 2 units on x; frame 2 of B one step
// (or `steps`) nearer the rest position.
void StepWalkFrame(DiffFixture& a, DiffFixture& b, int16_t steps) {
  for (DiffFixture* f : {&a, &b}) f->model.bones[1].positionScale = {2, 1, 1};
  b.model.animations[1].data.bones[0].positionStreams =
      MdlAxisStreams{StreamOf({3, 6, static_cast<int16_t>(9 - steps), 12, 15}), std::nullopt,
                     StreamOf({3, 6, 9, 12, 15})};
}

struct RecomputedChange {
  const char* name;
  std::function<void(DiffFixture& a, DiffFixture& b)> change;
  const char* property;
};

const RecomputedChange kRecomputed[] = {
    {"sequence bounding box",
     [](DiffFixture&, DiffFixture& b) {
       b.model.sequences[1].boundsMax = {10, 10, 70};
     },
     "sequences: bounding boxes"},
    {"hull rebuilt within the volume share",
     [](DiffFixture&, DiffFixture& b) {
       b.phy->solids[0].hulls[0] = BoxHull({-4, -4, 0}, {4, 4, 19.6f});
     },
     "collision model: hulls rebuilt"},
    {"lower level matched again",
     [](DiffFixture& a, DiffFixture& b) {
       AddLowerLevel(a, {5, 5, 0});
       AddLowerLevel(b, {5, 6, 0});
     },
     "triangles of lower levels of detail"},
    {"small weight folded",
     [](DiffFixture& a, DiffFixture& b) {
       a.model.bodyParts[0].models[0].meshes[0].vertices[2] =
           MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{1, 0.97f}, {2, 0.03f}});
       b.model.bodyParts[0].models[0].meshes[0].vertices[2] =
           MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{1, 1.0f}});
     },
     "vertices: weights under 0.05 folded into the others"},
    {"normal welded into its twin",
     [](DiffFixture& a, DiffFixture& b) {
       AddTwinOfFirstVertex(a, 1.5f);
       AddWeldedTwin(b);
     },
     "vertices: normals welded within 2 degrees"},
    {"small hull flattened to its own points",
     [](DiffFixture& a, DiffFixture& b) {
       a.phy->solids[0].hulls[0] = SmallHull({0, 0, 0});
       b.phy->solids[0].hulls[0] = FlatHull({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
     },
     "collision model: small hulls flattened"},
    {"position one stored step nearer the rest",
     [](DiffFixture& a, DiffFixture& b) { StepWalkFrame(a, b, 1); },
     "animation \"walk\": positions within one stored step"},
    {"what uses a bone", [](DiffFixture&, DiffFixture& b) { b.model.bones[2].flags = 0x400; },
     "bones: what uses them"},
    {"mass of a model without its collision file",
     [](DiffFixture& a, DiffFixture& b) {
       a.phy.reset();
       b.phy.reset();
       a.model.mass = 100;
       b.model.mass = 1;
     },
     "mass without a collision model"},
    {"flags from the materials", [](DiffFixture&, DiffFixture& b) { b.model.flags |= 0x80; },
     "header flags from the materials"},
};

class RecomputedTest : public ::testing::TestWithParam<RecomputedChange> {};

TEST_P(RecomputedTest, IsReportedApartAndCountsOnlyWhenStrict) {
  DiffFixture a = MakeDiffFixture(), b = MakeDiffFixture();
  GetParam().change(a, b);
  const DiffReport report = DiffFixtures(a, b);
  EXPECT_EQ(PropertiesOf(report), std::set<std::string>{GetParam().property})
      << ReportLines(report);
  EXPECT_EQ(report.Verdict(), DiffVerdict::SameApartFromRecomputed) << ReportLines(report);
  ASSERT_FALSE(report.properties.empty());
  EXPECT_NE(ReportLines(report).find("(recomputed by the compiler)"), std::string::npos);

  DiffOptions strict;
  strict.strict = true;
  const DiffReport counted = DiffFixtures(a, b, strict);
  EXPECT_EQ(counted.Verdict(), DiffVerdict::Differs) << ReportLines(counted);
}

INSTANTIATE_TEST_SUITE_P(ModelDiff, RecomputedTest, ::testing::ValuesIn(kRecomputed),
                         [](const ::testing::TestParamInfo<RecomputedChange>& param) {
                           std::string n = param.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Just past what the compiler recomputes, each is a difference of its own property.
struct NearMiss {
  const char* name;
  std::function<void(DiffFixture& a, DiffFixture& b)> change;
  const char* property;
};

const NearMiss kNearMisses[] = {
    {"normal beyond the weld angle",
     [](DiffFixture& a, DiffFixture& b) {
       AddTwinOfFirstVertex(a, 2.5f);
       AddWeldedTwin(b);
     },
     "vertices: normals"},
    {"normal of a vertex with no twin",
     [](DiffFixture& a, DiffFixture& b) {
       AddTwinOfFirstVertex(a, 1.5f, 0.5f);
       AddTwinOfFirstVertex(b, 0, 0.5f);
     },
     "vertices: normals"},
    {"flat hull of other points",
     [](DiffFixture& a, DiffFixture& b) {
       a.phy->solids[0].hulls[0] = SmallHull({0, 0, 0});
       b.phy->solids[0].hulls[0] = FlatHull({0, 0, 0}, {1, 0, 0}, {0, 0.5f, 0});
     },
     "collision model: hulls"},
    {"large hull flattened",
     [](DiffFixture&, DiffFixture& b) {
       b.phy->solids[0].hulls[0] = FlatHull({-4, -4, 0}, {4, -4, 0}, {-4, 4, 0});
     },
     "collision model: hulls"},
    {"position two stored steps off",
     [](DiffFixture& a, DiffFixture& b) { StepWalkFrame(a, b, 2); }, "animation \"walk\""},
};

class NearMissTest : public ::testing::TestWithParam<NearMiss> {};

TEST_P(NearMissTest, Differs) {
  DiffFixture a = MakeDiffFixture(), b = MakeDiffFixture();
  GetParam().change(a, b);
  const DiffReport report = DiffFixtures(a, b);
  EXPECT_EQ(PropertiesOf(report), std::set<std::string>{GetParam().property})
      << ReportLines(report);
  EXPECT_EQ(report.Verdict(), DiffVerdict::Differs) << ReportLines(report);
}

INSTANTIATE_TEST_SUITE_P(ModelDiff, NearMissTest, ::testing::ValuesIn(kNearMisses),
                         [](const ::testing::TestParamInfo<NearMiss>& param) {
                           std::string n = param.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Past the rebuild share a hull is different, not rebuilt.
TEST(ModelDiff, HullBeyondTheRebuildShareDiffers) {
  DiffFixture b = MakeDiffFixture();
  b.phy->solids[0].hulls[0] = BoxHull({-4, -4, 0}, {4, 4, 17});
  const DiffReport report = DiffFixtures(MakeDiffFixture(), b);
  EXPECT_EQ(PropertiesOf(report), std::set<std::string>{"collision model: hulls"});
}

// With a collision model on either side the mass is the model's own, and a different one differs.
TEST(ModelDiff, MassBesideACollisionModelDiffers) {
  DiffFixture a = MakeDiffFixture(), b = MakeDiffFixture();
  a.model.mass = 100;
  b.model.mass = 1;
  EXPECT_EQ(PropertiesOf(DiffFixtures(a, b)), std::set<std::string>{"surface property"});
}

// A weight moved by more than the folding explains is a difference.
TEST(ModelDiff, LargeWeightChangeIsNotFolding) {
  DiffFixture a = MakeDiffFixture(), b = MakeDiffFixture();
  a.model.bodyParts[0].models[0].meshes[0].vertices[2] =
      MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{1, 0.9f}, {2, 0.1f}});
  b.model.bodyParts[0].models[0].meshes[0].vertices[2] =
      MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{1, 1.0f}});
  EXPECT_EQ(PropertiesOf(DiffFixtures(a, b)), std::set<std::string>{"vertices: weights"});
}

}  // namespace
}  // namespace kw::test
