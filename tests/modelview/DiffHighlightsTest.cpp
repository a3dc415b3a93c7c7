// What the side-by-side view highlights from a comparison: the bones and body-part models the
// diff's properties and worst cases name, and the meshes of the shown geometry they cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeldiff/DiffReport.h"
#include "modelview/DiffHighlights.h"
#include "modelview/ModelScene.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

struct TextCase {
  const char* text;
  std::vector<std::string> bones;
  std::vector<HighlightedModel> models;
};

TEST(DiffHighlights, NamesTheBonesAndModelsOfTheReportsWords) {
  const std::vector<TextCase> cases{
      {"bone \"pelvis\" position off by 3.2 units", {"pelvis"}, {}},
      {"bone \"a\" frame 12 rotation off, bone \"b\" frame 3, bone \"a\" again", {"a", "b"}, {}},
      {"body part \"head\": vertex at (1, 2, 3) normal off by 4 degrees", {}, {{"head", -1}}},
      {"body part \"arms\" model 2 has 10 vertices, not 12", {}, {{"arms", 1}}},
      {"procedural bone \"x\" and jigglebone \"y\"", {"x", "y"}, {}},
      {"bone \"unterminated", {}, {}},
      {"animation \"run\"", {}, {}},
  };
  for (const TextCase& c : cases) {
    ComparisonHighlights h;
    AddHighlightsOf(c.text, h);
    EXPECT_EQ(h.bones, c.bones) << c.text;
    EXPECT_EQ(h.models, c.models) << c.text;
  }
}

TEST(DiffHighlights, RecomputedPropertiesCountOnlyWhenStrict) {
  DiffReport report;
  report.Add({"bones: bind pose", "bone \"spine\" position off by 2 units"});
  PropertyDiff recomputed{"bounds", "bone \"hand\" box", std::nullopt, 1, 0, DiffKind::Recomputed};
  report.Add(recomputed);
  EXPECT_EQ(HighlightsOf(report).bones, (std::vector<std::string>{"spine"}));
  report.strict = true;
  EXPECT_EQ(HighlightsOf(report).bones, (std::vector<std::string>{"spine", "hand"}));
}

test::MdlModel OneTriangle(const char* name) {
  test::MdlMesh mesh;
  mesh.vertices = {test::MakeVertex({0, 0, 0}), test::MakeVertex({1, 0, 0}),
                   test::MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  test::MdlModel model;
  model.name = name;
  model.meshes = {mesh, mesh};
  return model;
}

TEST(DiffHighlights, MarksTheMeshesOfTheShownModelOfEachNamedPart) {
  test::ModelDescription d;
  d.textures = {test::MdlTexture{}};
  test::MdlBodyPart body{.name = "body", .models = {OneTriangle("torso")}};
  test::MdlBodyPart head{.name = "head", .models = {OneTriangle("plain"), OneTriangle("hat")}};
  d.bodyParts = {body, head};
  test::TempDir dir;
  Result<ModelScene> scene = ModelScene::Open(test::WriteModel(d, dir.str()));
  ASSERT_TRUE(scene) << scene.error();
  ASSERT_EQ(scene->Geometry().meshes.size(), 4u);  // two meshes of each part's shown model
  using Flags = std::vector<bool>;
  EXPECT_EQ(HighlightedMeshes(*scene, {{"head", -1}}), (Flags{false, false, true, true}));
  EXPECT_EQ(HighlightedMeshes(*scene, {{"head", 1}}), (Flags{false, false, false, false}));
  EXPECT_EQ(HighlightedMeshes(*scene, {{"body", 0}, {"none", -1}}),
            (Flags{true, true, false, false}));
  SceneChoices hat;
  hat.bodyGroups = {0, 1};
  scene->SetChoices(hat);
  EXPECT_EQ(HighlightedMeshes(*scene, {{"head", 1}}), (Flags{false, false, true, true}));
}

}  // namespace
}  // namespace kw
