// The collision file reader on images the test writer builds: solids, hulls with their points
// and triangles, both solid layouts, and every value of the text section.
#include <gtest/gtest.h>

#include <cmath>

#include "PhyFixtures.h"
#include "decompiler/phy/PhyReader.h"

namespace kw::test {
namespace {

bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
         std::fabs(a.z - b.z) < 1e-4f;
}

// The hull as read holds the hull as written: the same points in the same order, and triangles
// over them with the same corners.
void ExpectSameHull(const CollisionHull& read, const PhyHull& written) {
  ASSERT_EQ(read.points.size(), written.points.size());
  for (size_t i = 0; i < read.points.size(); ++i)
    EXPECT_TRUE(Near(read.points[i], written.points[i])) << "point " << i;
  ASSERT_EQ(read.triangles.size(), written.triangles.size());
  for (size_t t = 0; t < read.triangles.size(); ++t)
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(read.triangles[t][k], written.triangles[t][k]);
  EXPECT_EQ(read.clientData, written.clientData);
}

TEST(PhyReader, ReadsTwoSolidsTheirHullsAndTheirText) {
  PhyDescription d = TwoSolidRagdoll();
  Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->checksum, 1234);
  ASSERT_EQ(m->solids.size(), 2u);
  for (size_t s = 0; s < 2; ++s) {
    ASSERT_EQ(m->solids[s].hulls.size(), 1u);
    ExpectSameHull(m->solids[s].hulls[0], d.solids[s].hulls[0]);
  }
  const CollisionText& t = m->text;
  ASSERT_EQ(t.solids.size(), 2u);
  EXPECT_EQ(t.solids[1].index, 1);
  EXPECT_EQ(t.solids[1].name, "spine");
  EXPECT_EQ(t.solids[1].parent, "pelvis");
  EXPECT_EQ(t.solids[1].surfaceProp, "metal");
  EXPECT_EQ(t.solids[1].mass, 12.857143f);
  EXPECT_EQ(t.solids[1].rotDamping, 0.75f);
  EXPECT_EQ(t.solids[1].massBias, 2.0f);
  EXPECT_FALSE(t.solids[0].massBias);
  ASSERT_EQ(t.constraints.size(), 1u);
  EXPECT_EQ(t.constraints[0].parent, 0);
  EXPECT_EQ(t.constraints[0].child, 1);
  EXPECT_EQ(t.constraints[0].axes[0].min, -10.0f);
  EXPECT_EQ(t.constraints[0].axes[0].max, 20.0f);
  EXPECT_EQ(t.constraints[0].axes[1].friction, 0.2f);
  EXPECT_TRUE(t.rules.selfCollisionsOff);
  EXPECT_EQ(t.editParams.rootName, "pelvis");
  EXPECT_EQ(t.editParams.totalMass, 30.0f);
  EXPECT_TRUE(m->IsJointed());
}

// The hulls of a solid share one point array: each comes out with only its own points, and the
// inner nodes of the tree (hulls of their children) are not taken for pieces of the model.
TEST(PhyReader, EachLeafOfTheTreeIsOneHullWithItsOwnPoints) {
  for (int hulls : {1, 2, 3, 5}) {
    PhyDescription d = OneSolidProp(hulls);
    Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
    ASSERT_TRUE(m) << m.error();
    ASSERT_EQ(m->solids.size(), 1u);
    ASSERT_EQ(m->solids[0].hulls.size(), static_cast<size_t>(hulls));
    for (int h = 0; h < hulls; ++h) ExpectSameHull(m->solids[0].hulls[h], d.solids[0].hulls[h]);
    EXPECT_FALSE(m->IsJointed()) << hulls << " hulls";
    EXPECT_TRUE(m->text.editParams.concave);
  }
}

TEST(PhyReader, ASolidWithoutItsHeaderRecordReadsTheSame) {
  PhyDescription d = TwoSolidRagdoll();
  d.solids[1].withSolidHeader = false;
  Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
  ASSERT_TRUE(m) << m.error();
  EXPECT_TRUE(m->solids[0].hasSolidHeader);
  EXPECT_FALSE(m->solids[1].hasSolidHeader);
  ExpectSameHull(m->solids[1].hulls[0], d.solids[1].hulls[0]);
}

// Whether the model is rebuilt jointed: any sign of a joint makes it so.
TEST(PhyReader, JointedWhenAnythingNamesABone) {
  struct Case {
    const char* what;
    int solids;
    int32_t clientData;
    const char* text;
    bool jointed;
  };
  const Case cases[] = {
      {"one prop solid", 1, 0, "editparams {\n\"rootname\" \"\"\n}\n", false},
      {"two solids", 2, 0, "", true},
      {"a root bone", 1, 0, "editparams {\n\"rootname\" \"root\"\n}\n", true},
      {"hulls marked with a bone", 1, 3, "", true},
  };
  for (const Case& c : cases) {
    PhyDescription d;
    for (int s = 0; s < c.solids; ++s)
      d.solids.push_back(PhySolid{.hulls = {BoxHull({0, 0, 0}, {1, 1, 1}, c.clientData)}});
    d.text = c.text;
    Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
    ASSERT_TRUE(m) << c.what << ": " << m.error();
    EXPECT_EQ(m->IsJointed(), c.jointed) << c.what;
  }
}

// What no QC command stands for is kept: unknown keys of the compiler's blocks, and other blocks
// whole.
TEST(PhyReader, KeepsValuesAndBlocksItDoesNotKnow) {
  PhyDescription d = OneSolidProp(1);
  d.text += "break {\n\"model\" \"gibs/a\"\n\"health\" \"5\"\n}\n";
  d.text.insert(d.text.find("}\n"), "\"custom\" \"7\"\n");
  Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
  ASSERT_TRUE(m) << m.error();
  ASSERT_EQ(m->text.solids[0].otherValues.size(), 1u);
  EXPECT_EQ(m->text.solids[0].otherValues[0].key, "custom");
  ASSERT_EQ(m->text.otherBlocks.size(), 1u);
  EXPECT_EQ(m->text.otherBlocks[0].key, "break");
  EXPECT_EQ(m->text.otherBlocks[0].children.size(), 2u);
}

}  // namespace
}  // namespace kw::test
