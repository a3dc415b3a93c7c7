// The scene follows the choices and the pose: the skin family picks each mesh's texture, the
// level of detail its triangles, and the overlays (hit boxes, attachments, collision hulls, bone
// names) move with the bones they belong to.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "modelview/ModelScene.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"
#include "support/modelwriter/PhyWriter.h"

namespace kw {
namespace {

test::MdlMesh Quad(int32_t material) {
  test::MdlMesh mesh;
  mesh.material = material;
  for (Vec3f p : {Vec3f{0, 0, 0}, Vec3f{4, 0, 0}, Vec3f{4, 0, 4}, Vec3f{0, 0, 4}})
    mesh.vertices.push_back(test::MakeVertex(p, {0, -1, 0}, 0, 0, {{0, 1.0f}}));
  mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
  return mesh;
}

test::ModelDescription TwoSkinsTwoLevels() {
  test::ModelDescription d;
  test::MdlModel model;
  model.meshes = {Quad(0)};
  test::MdlStripGroup whole{{0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}, {}, 0};
  test::MdlStripGroup half{{0, 1, 2}, {0, 1, 2}, {}, 0};
  model.lods = {test::MdlLod{0.0f, {test::MdlStripMesh{{whole}, 0}}},
                test::MdlLod{10.0f, {test::MdlStripMesh{{half}, 0}}}};
  test::MdlBodyPart part;
  part.models = {model};
  d.bodyParts = {part};
  test::MdlTexture red, blue;
  red.name = "red";
  blue.name = "blue";
  d.textures = {red, blue};
  d.skinFamilies = {{0, 1}, {1, 0}};
  return d;
}

struct ChoiceCase {
  const char* what;
  SceneChoices choices;
  size_t triangles;
  int texture;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.what;
}

class SceneChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SceneChoice, PicksTrianglesAndTexture) {
  const ChoiceCase& c = GetParam();
  test::TempDir dir;
  Result<ModelScene> scene = ModelScene::Open(test::WriteModel(TwoSkinsTwoLevels(), dir.str()));
  ASSERT_TRUE(scene) << scene.error();
  ASSERT_EQ(scene->Levels(), 2);
  ASSERT_EQ(scene->SkinFamilies(), 2);
  scene->SetChoices(c.choices);
  EXPECT_EQ(scene->Geometry().indices.size(), c.triangles * 3) << c.what;
  ASSERT_EQ(scene->Geometry().meshes.size(), 1u) << c.what;
  EXPECT_EQ(scene->Geometry().meshes[0].texture, c.texture) << c.what;
  EXPECT_TRUE(scene->Problems().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneChoice,
    testing::Values(ChoiceCase{"defaults", {}, 2, 0},
                    ChoiceCase{"second skin family", {0, 1, {}}, 2, 1},
                    ChoiceCase{"a family past the table takes the first", {0, 7, {}}, 2, 0},
                    ChoiceCase{"second level", {1, 0, {}}, 1, 0},
                    ChoiceCase{"a level past the last takes the last", {9, 1, {}}, 1, 1}),
    [](const testing::TestParamInfo<ChoiceCase>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// Bone 1 stands at (0, 0, 10) turned a quarter about z (x -> y): whatever hangs on it turns and
// rises with it.
test::ModelDescription TurnedBone() {
  test::ModelDescription d;
  test::MdlBone child;
  child.name = "turned";
  child.parent = 0;
  child.position = {0, 0, 10};
  child.quaternion = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
  d.bones.push_back(child);
  test::MdlModel model;
  model.meshes = {Quad(0)};
  test::MdlBodyPart part;
  part.models = {model};
  d.bodyParts = {part};
  d.textures = {test::MdlTexture{}};
  test::MdlHitboxSet set;
  set.hitboxes = {test::MdlHitbox{1, 0, {1, 2, 3}, {2, 3, 4}, "box"}};
  d.hitboxSets = {set};
  test::MdlAttachment attachment;
  attachment.name = "tip";
  attachment.bone = 1;
  attachment.matrix = {{{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  d.attachments = {attachment};
  return d;
}

void ExpectPoint(const Vector3& got, Vector3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

Bounds LineBounds(const Overlay& overlay) {
  Bounds b;
  for (const Vector3& p : overlay.lines.points) b.Add(p);
  return b;
}

TEST(SceneOverlays, FollowTheirBones) {
  test::TempDir dir;
  const std::string mdl = test::WriteModel(TurnedBone(), dir.str());
  test::PhyDescription phy;
  phy.solids = {test::PhySolid{{test::BoxHull({1, 0, 0}, {2, 1, 1}, 2)}, true, 0}};
  phy.text = "solid {\n\"index\" \"0\"\n\"name\" \"turned\"\n}\n";
  test::WritePhyFile(phy, dir.str());
  Result<ModelScene> scene = ModelScene::Open(mdl);
  ASSERT_TRUE(scene) << scene.error();
  ASSERT_TRUE(scene->Collision()) << "the collision file was not read";

  OverlayChoice hitboxes;
  hitboxes.hitboxes = true;
  const Overlay boxes = scene->Overlays(hitboxes);
  ASSERT_EQ(boxes.lines.points.size(), 24u);  // 12 edges
  // x 1..2 -> y 1..2; y 2..3 -> x -3..-2; z 3..4 -> 13..14
  ExpectPoint(LineBounds(boxes).min, {-3, 1, 13}, "hit box min");
  ExpectPoint(LineBounds(boxes).max, {-2, 2, 14}, "hit box max");

  OverlayChoice attachments;
  attachments.attachments = true;
  const Overlay tip = scene->Overlays(attachments);
  ASSERT_EQ(tip.labels.size(), 1u);
  EXPECT_EQ(tip.labels[0].text, "tip");
  ExpectPoint(tip.labels[0].at, {0, 5, 10}, "attachment");

  OverlayChoice collision;
  collision.collision = true;
  const Bounds hull = LineBounds(scene->Overlays(collision));
  ExpectPoint(hull.min, {-1, 1, 10}, "collision min");
  ExpectPoint(hull.max, {0, 2, 11}, "collision max");

  OverlayChoice bones;
  bones.bones = true;
  const Overlay names = scene->Overlays(bones);
  ASSERT_EQ(names.labels.size(), 2u);
  ExpectPoint(names.labels[1].at, {0, 0, 10}, "bone");
  EXPECT_EQ(names.lines.points.size(), 2u);  // one line, child to parent
}

}  // namespace
}  // namespace kw
