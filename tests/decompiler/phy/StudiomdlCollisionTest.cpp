// The opt-in check against the real studiomdl (KILNWORKS_SDK, KILNWORKS_GAME): the collision SMD
// and QC block written from a collision file are compiled, and the .phy that comes out is read
// back: the same solids, hulls, total and per-solid mass, constraints and collision pairs, and
// the hulls where they were. Run on the two-solid fixture, a prop, and every real model's .phy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PhyFixtures.h"
#include "common/Paths.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/CollisionQc.h"
#include "decompiler/phy/CollisionSkeleton.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/PhyReader.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Sdk {
  std::string studiomdl, game;
};

// The collision SMD serves as the reference mesh too: it carries every bone a solid is on.
std::string CompileCollision(const Sdk& sdk, const CollisionModel& model,
                             const std::vector<CollisionBone>& bones, const TempDir& dir,
                             const std::string& modelName) {
  CollisionSmd smd = BuildCollisionSmd(model, bones);
  dir.Write(kCollisionSmdName, smd.text);
  const SolidProperties* first = model.SolidInfo(0);
  std::string surfaceProp = first ? first->surfaceProp : "default";
  std::string qc = "$modelname \"" + modelName + ".mdl\"\n$body body \"" + kCollisionSmdName +
                   "\"\n$cdmaterials \"\"\n$surfaceprop \"" + surfaceProp +
                   "\"\n$sequence idle \"" + kCollisionSmdName + "\"\n" +
                   CollisionQcBlock(model, CollisionQcOptions{.modelSurfaceProp = surfaceProp});
  std::string qcPath = dir.Write("collision.qc", qc);
  int code = RunProgram(sdk.studiomdl, {"-game", sdk.game, "-nop4", qcPath}, dir.File("log.txt"));
  EXPECT_EQ(code, 0) << qc << "\n" << ReadText(dir.File("log.txt"));
  return (fs::path(sdk.game) / "models" / (modelName + ".phy")).string();
}

// The largest distance from a point of `a` to the nearest point of `b`.
float PointSpread(const CollisionSolid& a, const CollisionSolid& b) {
  float worst = 0.0f;
  for (const CollisionHull& ha : a.hulls)
    for (const Vector3& p : ha.points) {
      float best = 1e30f;
      for (const CollisionHull& hb : b.hulls)
        for (const Vector3& q : hb.points)
          best = std::min(best, std::hypot(p.x - q.x, p.y - q.y, p.z - q.z));
      worst = std::max(worst, best);
    }
  return worst;
}

void ExpectSameCollision(const CollisionModel& original, const std::string& rebuiltPath,
                         const std::string& what) {
  Result<std::vector<uint8_t>> image = LoadFileImage(rebuiltPath);
  ASSERT_TRUE(image) << what << ": " << image.error();
  Result<CollisionModel> rebuilt = LoadCollisionModel(*image);
  ASSERT_TRUE(rebuilt) << what << ": " << rebuilt.error();
  ASSERT_EQ(rebuilt->solids.size(), original.solids.size()) << what;
  EXPECT_EQ(rebuilt->text.constraints.size(), original.text.constraints.size()) << what;
  EXPECT_EQ(rebuilt->text.rules.collisionPairs.size(), original.text.rules.collisionPairs.size())
      << what;
  EXPECT_EQ(rebuilt->text.rules.selfCollisionsOff, original.text.rules.selfCollisionsOff) << what;
  EXPECT_NEAR(rebuilt->text.editParams.totalMass.value_or(0),
              original.text.editParams.totalMass.value_or(0), 1e-3)
      << what;
  for (size_t s = 0; s < original.solids.size(); ++s) {
    EXPECT_EQ(rebuilt->solids[s].hulls.size(), original.solids[s].hulls.size())
        << what << " solid " << s;
    // Every point of the rebuilt hulls is a point of the original's; the compiler's hull
    // builder may leave out a point that lies within a hair of the hull of the others, or put two
    // such points together.
    EXPECT_LT(PointSpread(rebuilt->solids[s], original.solids[s]), 0.1f) << what << " solid " << s;
    const SolidProperties* a = original.SolidInfo(static_cast<int>(s));
    const SolidProperties* b = rebuilt->SolidInfo(static_cast<int>(s));
    ASSERT_TRUE(a && b) << what << " solid " << s;
    // A solid's share of the mass follows its volume, which such a point changes a little.
    EXPECT_NEAR(b->mass.value_or(0), a->mass.value_or(0), 0.05 * a->mass.value_or(1))
        << what << " solid " << s;
  }
  for (size_t c = 0; c < original.text.constraints.size() && c < rebuilt->text.constraints.size();
       ++c)
    for (size_t axis = 0; axis < 3; ++axis) {
      const AxisLimit& a = original.text.constraints[c].axes[axis];
      const AxisLimit& b = rebuilt->text.constraints[c].axes[axis];
      if (!a.present) continue;
      EXPECT_EQ(b.min, a.min) << what << " constraint " << c << " axis " << axis;
      EXPECT_EQ(b.max, a.max) << what << " constraint " << c << " axis " << axis;
      EXPECT_NEAR(b.friction, a.friction, 1e-6) << what << " constraint " << c << " axis " << axis;
    }
}

std::optional<Sdk> FindSdk() {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  if (!sdk || !game) return std::nullopt;
  return Sdk{(fs::path(sdk) / "studiomdl.exe").string(), game};
}

// A folder of this process's own below the game's models: tests run side by side, and each
// removes its folder when done.
std::string ModelName(const std::string& base) {
  return "kilnworks_phy_test_" + std::to_string(getpid()) + "/" + base;
}

TEST(StudiomdlCollision, FixturesCompileToTheSameCollisionModel) {
  std::optional<Sdk> sdk = FindSdk();
  if (!sdk)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile collision models with the real studiomdl";
  const std::vector<CollisionBone> bones = {
      CollisionBone{"pelvis", -1, {1, 2, 3}, {0, 0, 1.5707964f}},
      CollisionBone{"spine", 0, {0, 0, 10}, {0, 0, 0}}};
  struct Case {
    const char* name;
    PhyDescription description;
  };
  const Case cases[] = {{"ragdoll", TwoSolidRagdoll()}, {"prop", OneSolidProp(2)}};
  for (const Case& c : cases) {
    Result<CollisionModel> original = LoadCollisionModel(BuildPhyImage(c.description));
    ASSERT_TRUE(original) << original.error();
    TempDir dir;
    std::string phy = CompileCollision(*sdk, *original, bones, dir, ModelName(c.name));
    ExpectSameCollision(*original, phy, c.name);
    fs::remove_all(fs::path(phy).parent_path());
  }
}

TEST(StudiomdlCollision, RealCollisionModelsCompileToTheSameCollisionModel) {
  std::optional<Sdk> sdk = FindSdk();
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!sdk)
    GTEST_SKIP() << "set KILNWORKS_SDK and KILNWORKS_GAME to compile the real collision models";
  if (!models || !fs::is_directory(models)) GTEST_SKIP() << "KW_SHARED_MODELS holds no models";
  for (const auto& e : fs::recursive_directory_iterator(models)) {
    if (!e.is_regular_file() || e.path().extension() != ".phy") continue;
    std::string stem = e.path().stem().string();
    Result<std::vector<uint8_t>> image = LoadFileImage(e.path().string());
    ASSERT_TRUE(image) << image.error();
    Result<CollisionModel> original = LoadCollisionModel(*image);
    ASSERT_TRUE(original) << stem << ": " << original.error();
    std::string mdl = (e.path().parent_path() / (stem + ".mdl")).string();
    Result<LoadedModel> model = LoadModel(mdl);
    ASSERT_TRUE(model) << model.error();
    Result<std::vector<CollisionBone>> bones = CollisionSkeletonOf(*model);
    ASSERT_TRUE(bones) << bones.error();
    TempDir dir;
    std::string phy = CompileCollision(*sdk, *original, *bones, dir, ModelName(stem));
    ExpectSameCollision(*original, phy, stem);
    std::printf("%s: %zu solids compiled again\n", stem.c_str(), original->solids.size());
    fs::remove_all(fs::path(phy).parent_path());
  }
}

}  // namespace
}  // namespace kw::test
