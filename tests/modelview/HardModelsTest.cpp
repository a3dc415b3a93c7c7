// Models a view meets in the wild: without textures, with the most bones and many body parts,
// and damaged files. Each opens and renders without a crash: a picture, or a clear error.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "modelview/ModelScene.h"
#include "modelview/RunRender.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

// One triangle per model, on bone `bone`, at height `z`.
test::MdlModel TriangleModel(const std::string& name, int bone, float z) {
  test::MdlMesh mesh;
  for (Vec3f p : {Vec3f{0, 0, z}, Vec3f{4, 0, z}, Vec3f{0, 0, z + 4}})
    mesh.vertices.push_back(test::MakeVertex(p, {0, -1, 0}, 0, 0, {{bone, 1.0f}}));
  mesh.triangles = {{0, 1, 2}};
  test::MdlModel model;
  model.name = name;
  model.meshes = {mesh};
  return model;
}

test::ModelDescription OneTriangle() {
  test::ModelDescription d;
  test::MdlBodyPart part;
  part.models = {TriangleModel("body", 0, 0)};
  d.bodyParts = {part};
  d.textures = {test::MdlTexture{}};
  return d;
}

// 128 bones in a chain, 16 body parts of 4 models each, each model on a bone of its own.
test::ModelDescription ManyBonesAndParts() {
  test::ModelDescription d;
  d.bones.clear();
  for (int b = 0; b < 128; ++b) {
    test::MdlBone bone;
    bone.name = "bone" + std::to_string(b);
    bone.parent = b - 1;
    bone.position = {0, 0, b == 0 ? 0.0f : 1.0f};
    bone.poseToBone = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -static_cast<float>(b)}}};
    d.bones.push_back(bone);
  }
  for (int p = 0; p < 16; ++p) {
    test::MdlBodyPart part;
    part.name = "part" + std::to_string(p);
    part.base = p == 0 ? 1 : d.bodyParts.back().base * 4;
    for (int m = 0; m < 4; ++m)
      part.models.push_back(
          TriangleModel("model" + std::to_string(m), p * 8 + m, static_cast<float>(p * 8 + m)));
    d.bodyParts.push_back(part);
  }
  d.textures = {test::MdlTexture{}};
  return d;
}

struct HardCase {
  const char* what;
  std::function<test::ModelDescription()> describe;
  std::function<void(test::ModelFileSet&)> damage;  // may be empty
  std::vector<std::string> removeExtensions;        // files deleted after writing
  bool picture;                                     // a picture is expected (else an error)
};

void NoDamage(test::ModelFileSet&) {}

std::vector<HardCase> HardCases() {
  return {
      {"no textures at all",
       [] {
         test::ModelDescription d = OneTriangle();
         d.textures.clear();
         return d;
       },
       NoDamage,
       {},
       true},
      {"128 bones and 16 body parts of 4 models", ManyBonesAndParts, NoDamage, {}, true},
      {"strip file cut in half",
       OneTriangle,
       [](test::ModelFileSet& f) { f.vtx.resize(f.vtx.size() / 2); },
       {},
       false},
      {"vertex file missing", OneTriangle, NoDamage, {".vvd"}, false},
      {"strip file missing", OneTriangle, NoDamage, {".dx90.vtx"}, false},
      {"model file cut after its header",
       OneTriangle,
       [](test::ModelFileSet& f) { f.mdl.resize(420); },
       {},
       false},
      {"strip indices past the vertices",
       OneTriangle,
       [](test::ModelFileSet& f) {
         for (size_t i = f.vtx.size() - 6; i < f.vtx.size(); ++i) f.vtx[i] = 0xff;
       },
       {},
       true},
      {"bone parents out of order",
       [] {
         test::ModelDescription d = ManyBonesAndParts();
         d.bones[3].parent = 100;
         d.bones[5].parent = -7;
         return d;
       },
       NoDamage,
       {},
       true},
  };
}

void PrintTo(const HardCase& c, std::ostream* out) {
  *out << c.what;
}

class HardModel : public testing::TestWithParam<HardCase> {};

TEST_P(HardModel, OpensAndRendersWithoutACrash) {
  const HardCase& c = GetParam();
  test::TempDir dir;
  const test::ModelDescription description = c.describe();
  test::ModelFileSet files = test::BuildModelFiles(description);
  if (c.damage) c.damage(files);
  const std::string mdl = test::WriteModelFiles(files, dir.str(), "model", description);
  for (const std::string& extension : c.removeExtensions)
    std::filesystem::remove(dir.File("model" + extension));

  // In the view's own process: opening gives a scene or an error, and every choice works.
  Result<ModelScene> scene = ModelScene::Open(mdl);
  if (scene) {
    for (size_t p = 0; p < scene->BodyGroups().size(); ++p) {
      SceneChoices choices = scene->Choices();
      choices.bodyGroups.assign(scene->BodyGroups().size(), 0);
      choices.bodyGroups[p] = static_cast<int>(scene->BodyGroups()[p].models.size()) - 1;
      scene->SetChoices(choices);
    }
    scene->SetFrame(0, 0);
  }
  const std::string picture = dir.File("out.png");
  test::CommandRun run =
      test::RunRender({"render", mdl, "-o", picture, "--size", "64x64"}, dir.str());
  ASSERT_NE(run.exitCode, -1) << "render crashed or hung: " << run.err;
  if (c.picture) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(picture));
  } else {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(std::filesystem::exists(picture));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HardModel, testing::ValuesIn(HardCases()),
                         [](const testing::TestParamInfo<HardCase>& param) {
                           std::string name;
                           for (const char* p = param.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// Choosing a body-group model draws that model's triangles and no other's.
TEST(HardModelChoices, BodyGroupChoiceDrawsThatModel) {
  test::TempDir dir;
  const std::string mdl = test::WriteModel(ManyBonesAndParts(), dir.str());
  Result<ModelScene> scene = ModelScene::Open(mdl);
  ASSERT_TRUE(scene) << scene.error();
  ASSERT_EQ(scene->BodyGroups().size(), 16u);
  for (int m = 0; m < 4; ++m) {
    SceneChoices choices;
    choices.bodyGroups.assign(16, m);
    scene->SetChoices(choices);
    ASSERT_EQ(scene->Geometry().indices.size(), 16u * 3) << "model " << m;
    // Part p's model m stands at z = p * 8 + m: the lowest corner tells which model is drawn.
    EXPECT_FLOAT_EQ(scene->PosedBounds().min.z, static_cast<float>(m)) << "model " << m;
  }
}

}  // namespace
}  // namespace kw
