// The collision files of the real models: each reads, with the solids, hulls, triangles,
// constraints and mass it holds, and the hulls of the ragdolls, placed on their bones, lie on
// the body parts those bones carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "SmdVertices.h"
#include "common/Paths.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/CollisionSkeleton.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/PhyReader.h"

namespace kw::test {
namespace {

struct RealPhy {
  const char* mdl;  // folder/name.mdl; the .phy beside it
  size_t solids;
  int hulls, triangles;
  size_t constraints, collisionPairs;
  float totalMass;
  bool jointed;
};

const RealPhy kRealPhys[] = {
    {"v49_l4d2_smoker_bodyparts/smoker.mdl", 18, 18, 512, 17, 39, 100.0f, true},
    {"v49_l4d2_witch_flex/witch.mdl", 18, 18, 496, 17, 35, 100.0f, true},
    {"v49_pipe_corner_static/pipe_corner.mdl", 1, 2, 56, 0, 0, 37.922642f, false},
    {"v49_ratcord_with_source/ratcord.mdl", 1, 1, 28, 0, 0, 1.0f, true},
};

struct Box {
  Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void Add(const Vector3& p) {
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], p[i]);
      max[i] = std::max(max[i], p[i]);
    }
  }
  bool Holds(const Vector3& p, float margin) const {
    for (int i = 0; i < 3; ++i)
      if (p[i] < min[i] - margin || p[i] > max[i] + margin) return false;
    return true;
  }
};

// The mesh vertices each bone carries most of.
std::map<int, Box> MeshBoxesByBone(const LoadedModel& model) {
  std::map<int, Box> boxes;
  Result<const VertexFileImage*> vvd = model.VertexFile();
  if (!vvd || !*vvd) return boxes;
  for (const Rec<StudioVertex>& v : (*vvd)->vertices) {
    int best = 0;
    for (int k = 1; k < v->boneCount && k < 3; ++k)
      if (v->weight[k] > v->weight[best]) best = k;
    boxes[v->bone[best]].Add({v->position.x, v->position.y, v->position.z});
  }
  return boxes;
}

TEST(RealCollisionModels, ReadWithTheirFiguresAndTheRagdollHullsLieOnTheirBones) {
  const char* folder = std::getenv("KW_SHARED_MODELS");
  if (!folder || !std::filesystem::is_directory(folder))
    GTEST_SKIP() << "KW_SHARED_MODELS does not name a folder of real models; nothing to read";
  for (const RealPhy& r : kRealPhys) {
    std::string mdl = JoinPath(folder, r.mdl);
    std::string phy = std::string(StripExtension(mdl)) + ".phy";
    Result<std::vector<uint8_t>> image = LoadFileImage(phy);
    ASSERT_TRUE(image) << image.error();
    Result<CollisionModel> m = LoadCollisionModel(*image);
    ASSERT_TRUE(m) << r.mdl << ": " << m.error();
    int hulls = 0, triangles = 0;
    for (const CollisionSolid& s : m->solids)
      for (const CollisionHull& h : s.hulls) {
        ++hulls;
        triangles += static_cast<int>(h.triangles.size());
      }
    EXPECT_EQ(m->solids.size(), r.solids) << r.mdl;
    EXPECT_EQ(hulls, r.hulls) << r.mdl;
    EXPECT_EQ(triangles, r.triangles) << r.mdl;
    EXPECT_EQ(m->text.solids.size(), r.solids) << r.mdl;
    EXPECT_EQ(m->text.constraints.size(), r.constraints) << r.mdl;
    EXPECT_EQ(m->text.rules.collisionPairs.size(), r.collisionPairs) << r.mdl;
    EXPECT_EQ(m->text.editParams.totalMass, r.totalMass) << r.mdl;
    EXPECT_EQ(m->IsJointed(), r.jointed) << r.mdl;
    if (r.constraints == 0) continue;

    // Each ragdoll solid, taken into model space on its bone, centres on that bone's mesh.
    Result<LoadedModel> model = LoadModel(mdl);
    ASSERT_TRUE(model) << model.error();
    Result<std::vector<CollisionBone>> bones = CollisionSkeletonOf(*model);
    ASSERT_TRUE(bones) << bones.error();
    CollisionSmd smd = BuildCollisionSmd(*m, *bones);
    EXPECT_TRUE(smd.notes.empty()) << r.mdl << ": " << smd.notes.front();
    std::map<int, Box> mesh = MeshBoxesByBone(*model);
    std::map<int, Box> hull;
    for (const SmdVertex& v : TriangleVertices(smd.text)) hull[v.bone].Add(v.position);
    ASSERT_EQ(hull.size(), r.solids) << r.mdl;
    for (const auto& [bone, box] : hull) {
      Vector3 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                     (box.min.z + box.max.z) / 2};
      ASSERT_TRUE(mesh.count(bone)) << r.mdl << ": bone " << bone << " carries no mesh";
      EXPECT_TRUE(mesh[bone].Holds(centre, 6.0f))
          << r.mdl << ": the hull of bone " << (*bones)[static_cast<size_t>(bone)].name
          << " centres at " << centre.x << " " << centre.y << " " << centre.z;
    }
  }
}

}  // namespace
}  // namespace kw::test
