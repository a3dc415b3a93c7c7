// What the compiler recomputes on every compile is reported as "recomputed by the compiler", not
// as a difference: the verdict is "same apart from what the compiler recomputes", and --strict
// counts it. Each case changes one such property of the fixture.
#include <gtest/gtest.h>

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
