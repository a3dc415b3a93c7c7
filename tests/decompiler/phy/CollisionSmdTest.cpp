// The collision SMD: the model's skeleton, and each hull's triangles on its solid's bone, the
// points taken into model space so that the compiler builds the same hulls again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "PhyFixtures.h"
#include "SmdVertices.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/PhyReader.h"
#include "smdtools/SmdSummary.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

CollisionModel Load(const PhyDescription& d) {
  Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
  EXPECT_TRUE(m) << m.error();
  return m ? *m : CollisionModel{};
}

// Pelvis at (1, 2, 3) turned a quarter about z; spine 10 above it.
std::vector<CollisionBone> Skeleton() {
  return {CollisionBone{"pelvis", -1, {1, 2, 3}, {0, 0, 1.5707964f}},
          CollisionBone{"spine", 0, {0, 0, 10}, {0, 0, 0}}};
}

void ExpectBox(const std::vector<SmdVertex>& vertices, int bone, Vector3 lo, Vector3 hi) {
  ASSERT_FALSE(vertices.empty());
  Vector3 min = vertices[0].position, max = min;
  for (const SmdVertex& v : vertices) {
    EXPECT_EQ(v.bone, bone);
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], v.position[i]);
      max[i] = std::max(max[i], v.position[i]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(min[i], lo[i], 1e-3) << "axis " << i;
    EXPECT_NEAR(max[i], hi[i], 1e-3) << "axis " << i;
  }
}

TEST(CollisionSmd, EachSolidGoesOnItsBoneInModelSpace) {
  CollisionSmd smd = BuildCollisionSmd(Load(TwoSolidRagdoll()), Skeleton());
  EXPECT_TRUE(smd.notes.empty());
  std::vector<SmdVertex> v = TriangleVertices(smd.text);
  ASSERT_EQ(v.size(), 2u * 12 * 3);
  std::vector<SmdVertex> pelvis(v.begin(), v.begin() + 36), spine(v.begin() + 36, v.end());
  // Pelvis box -2..2 about (1, 2, 3); the spine box x 0..6 turns onto y: y 2..8 at z 13 +- 1.
  ExpectBox(pelvis, 0, {-1, 0, 1}, {3, 4, 5});
  ExpectBox(spine, 1, {0, 2, 12}, {2, 8, 14});
}

TEST(CollisionSmd, APropIsTurnedBackFromThePropSpace) {
  CollisionSmd smd = BuildCollisionSmd(Load(OneSolidProp(1)), Skeleton());
  // Stored x 0..4, y 0..2: a quarter turn back about z gives x 0..2, y -4..0.
  ExpectBox(TriangleVertices(smd.text), 0, {0, -4, 0}, {2, 0, 3});
}

// Normals point out of the hull, and a point has one normal in every triangle it is a corner
// of: the compiler joins triangles into one convex piece only where the corners agree in both.
TEST(CollisionSmd, EachPointHasOneOutwardNormal) {
  CollisionSmd smd = BuildCollisionSmd(Load(OneSolidProp(2)), Skeleton());
  std::vector<SmdVertex> v = TriangleVertices(smd.text);
  ASSERT_EQ(v.size(), 2u * 36);
  for (size_t hull = 0; hull < 2; ++hull) {
    Vector3 centre;
    for (size_t i = hull * 36; i < hull * 36 + 36; ++i)
      for (int a = 0; a < 3; ++a) centre[a] += v[i].position[a] / 36.0f;
    for (size_t i = hull * 36; i < hull * 36 + 36; ++i) {
      float out = 0;
      for (int a = 0; a < 3; ++a) out += v[i].normal[a] * (v[i].position[a] - centre[a]);
      EXPECT_GT(out, 0.0f) << "vertex " << i;
      for (size_t j = hull * 36; j < i; ++j)
        if (v[j].position == v[i].position) {
          EXPECT_EQ(v[j].normal, v[i].normal) << "vertices " << j << " and " << i;
        }
    }
  }
}

TEST(CollisionSmd, TheSkeletonIsTheModelsAndTheCountsAdd) {
  CollisionSmd smd = BuildCollisionSmd(Load(OneSolidProp(3)), Skeleton());
  EXPECT_THAT(smd.text, HasSubstr("nodes\n  0 \"pelvis\" -1\n  1 \"spine\" 0\nend\n"));
  EXPECT_THAT(smd.text, HasSubstr("time 0\n  0 1.000000 2.000000 3.000000 0.000000 0.000000 "
                                  "1.570796\n  1 0.000000 0.000000 10.000000 0.000000 0.000000 "
                                  "0.000000\nend\n"));
  SmdSummary summary;
  ASSERT_TRUE(ReadSmdSummaryFromText(smd.text, summary));
  EXPECT_EQ(summary.boneCount, 2);
  EXPECT_EQ(summary.triangleCount, 3 * 12);
}

// A solid is found by its name, else by the bone its hulls are marked with; one found neither
// way is written on bone 0 as stored, and said so.
TEST(CollisionSmd, ASolidsBoneIsFoundByNameThenByItsMark) {
  struct Case {
    const char* name;
    int32_t clientData;
    int bone;
    bool note;
  };
  const Case cases[] = {
      {"SPINE", 0, 1, false}, {"gone", 2, 1, false}, {"gone", 0, 0, true}, {"gone", 9, 0, true}};
  for (const Case& c : cases) {
    PhyDescription d;
    d.solids = {PhySolid{.hulls = {BoxHull({0, 0, 0}, {1, 1, 1}, c.clientData)}}};
    d.text = "solid { \"index\" \"0\" \"name\" \"" + std::string(c.name) +
             "\" }\neditparams { \"rootname\" \"pelvis\" }\n";
    CollisionSmd smd = BuildCollisionSmd(Load(d), Skeleton());
    std::vector<SmdVertex> v = TriangleVertices(smd.text);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].bone, c.bone) << c.name << " " << c.clientData;
    EXPECT_EQ(smd.notes.size(), c.note ? 1u : 0u) << c.name << " " << c.clientData;
  }
}

}  // namespace
}  // namespace kw::test
