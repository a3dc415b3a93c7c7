// The opt-in proof of the decompiler's geometry against the real studiomdl (KILNWORKS_SDK,
// KILNWORKS_GAME): a model from the test model writer, or a shared real one, is decompiled, its
// QC compiled, and the rebuilt model compared with the original by the model diff: vertex
// positions, attachment matrices, hit boxes, header flags, the collision model's hulls, names and
// mass, the movement of an animation and its frames, flex descriptors and controllers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/Paths.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/job/StudiomdlCompile.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/PhyReader.h"
#include "support/modelwriter/PhyWriter.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

Result<CollisionModel> CollisionOf(const std::string& mdlPath) {
  Result<std::vector<uint8_t>> image = LoadFileImage(std::string(StripExtension(mdlPath)) + ".phy");
  if (!image) return Fail(image.error());
  return LoadCollisionModel(*image);
}

// A closed box from (0, 0, 0) to (size), one bone.
MdlMesh Box(Vec3f size) {
  MdlMesh mesh;
  for (int i = 0; i < 8; ++i)
    mesh.vertices.push_back(MakeVertex({i & 1 ? size.x : 0, i & 2 ? size.y : 0, i & 4 ? size.z : 0},
                                       {0, 0, 1}, static_cast<float>(i & 1), 0.5f));
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    mesh.triangles.push_back(
        {static_cast<uint16_t>(f[0]), static_cast<uint16_t>(f[1]), static_cast<uint16_t>(f[2])});
    mesh.triangles.push_back(
        {static_cast<uint16_t>(f[0]), static_cast<uint16_t>(f[2]), static_cast<uint16_t>(f[3])});
  }
  return mesh;
}

ModelDescription OneBoneModel(const char* name) {
  ModelDescription d;
  d.name = name;
  d.textures = {{"skin"}};
  d.cdTextures = {"models/kwtest/"};
  d.bones = {MdlBone{.name = "static_prop", .surfaceProp = "default", .contents = 1}};
  d.contents = 1;  // solid, as the compiler writes it
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = "body", .meshes = {Box({40, 20, 10})}}}}};
  d.animations = {MdlAnimation{.name = "@idle"}};
  d.sequences = {MdlSequence{.label = "idle"}};
  // What the compiler works out for a model that states neither: a hit box over the bone's
  // vertices (header flag 1) and the boxes, here stated so that they are written.
  d.flags = 0x1;
  d.hitboxSets = {{"default", {MdlHitbox{0, 0, {0, 0, 0}, {40, 20, 10}, ""}}}};
  const float boxes[12] = {-16, -16, 0, 16, 16, 72, -20, -20, -1, 20, 20, 80};
  std::copy(boxes, boxes + 12, d.hullAndViewBounds);
  return d;
}

// A static prop as the compiler stores one: its box turned into prop space, an attachment, and a
// collision model of one named solid whose text names a blank root and holds a second edit block.
ModelDescription StaticProp(bool generatedHitboxes) {
  ModelDescription d = OneBoneModel("kwtest/static_prop.mdl");
  d.flags = 0x10 | (generatedHitboxes ? 0x1 : 0);
  d.mass = 15;  // the collision model's total
  MdlMesh& mesh = d.bodyParts[0].models[0].meshes[0];
  for (StudioVertex& v : mesh.vertices) v.position = {-v.position.y, v.position.x, v.position.z};
  MdlAttachment a{.name = "light", .bone = 0};
  a.matrix = {{{-0.5f, -0.8660254f, 0, -2}, {0.8660254f, -0.5f, 0, 30}, {0, 0, 1, 5}}};
  d.attachments = {a};
  // Generated boxes are the bounds of the stored vertices; a stated one is any box.
  d.hitboxSets = {{"default",
                   {generatedHitboxes ? MdlHitbox{0, 0, {-20, 0, 0}, {0, 40, 10}, ""}
                                      : MdlHitbox{0, 3, {1, 2, 3}, {4, 5, 6}, ""}}}};
  d.surfaceProp = "metal";
  d.bones[0].surfaceProp = "metal";
  return d;
}

PhyDescription PropCollision() {
  PhyDescription p;
  p.solids = {PhySolid{.hulls = {BoxHull({-20, 0, 0}, {0, 40, 10})}}};
  p.text =
      "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n\"mass\" \"15.000000\"\n"
      "\"surfaceprop\" \"metal\"\n\"damping\" \"0.000000\"\n\"rotdamping\" \"0.000000\"\n"
      "\"inertia\" \"1.000000\"\n\"volume\" \"8000.000000\"\n}\n"
      "editparams {\n\"rootname\" \" \"\n\"totalmass\" \"15.000000\"\n}\n"
      "editparams {\"totalmass\" \"90\" }\n";
  return p;
}

TEST(StudiomdlGeometry, StaticPropsComeBackInPlace) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  for (bool generated : {false, true}) {
    const char* what = generated ? "generated hit boxes" : "a stated hit box";
    DecompileRun run;
    run.Write(StaticProp(generated));
    WritePhyFile(PropCollision(), run.dir.str(), "model");
    run.Run(kDecompileExactFrames);
    const Rebuilt rebuilt = CompileAgain(run);
    ExpectSameModel(run.mdlPath, rebuilt, what);
    // The compiler's own edit block, the first, holds the total; the second is passed on.
    Result<CollisionModel> collision = CollisionOf(rebuilt.mdlPath);
    ASSERT_TRUE(collision) << collision.error();
    EXPECT_EQ(collision->text.editParams.totalMass.value_or(0), 15.0f) << what;
  }
}

TEST(StudiomdlGeometry, TheSharedStaticPropComesBackInPlace) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  const char* models = std::getenv("KW_SHARED_MODELS");
  const fs::path mdl =
      fs::path(models ? models : "") / "v49_pipe_corner_static" / "pipe_corner.mdl";
  if (!models || !fs::exists(mdl)) GTEST_SKIP() << "KW_SHARED_MODELS holds no pipe_corner.mdl";
  DecompileRun run;
  run.mdlPath = mdl.string();
  run.Run(kDecompileExactFrames);
  ExpectSameModel(run.mdlPath, CompileAgain(run), "pipe_corner");
}

// A prop whose first frame holds its root away from the rest pose (a weapon in a hand): the
// compiler stores the solid through that frame. The stored animation root is at (0, 10, 0), not
// turned as the compiler turns a root at rest.
TEST(StudiomdlGeometry, APosedPropsCollisionComesBackInPlace) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  ModelDescription d = OneBoneModel("kwtest/posed.mdl");
  MdlBoneAnim root;
  root.bone = 0;
  root.rawRotation64 = PackQuat64(0, 0, 0, false);
  root.rawPosition = {EncodeHalf(0), EncodeHalf(10), EncodeHalf(0)};
  d.animations[0].data.bones = {root};
  d.mass = 15;  // the collision model's total
  PhyDescription phy = PropCollision();
  phy.text.replace(phy.text.find("\" \""), 3, "\"\"");  // an empty root name
  DecompileRun run;
  run.Write(d);
  WritePhyFile(phy, run.dir.str(), "model");
  run.Run(kDecompileExactFrames);
  ExpectSameModel(run.mdlPath, CompileAgain(run), "posed prop");
}

// A walk whose root speeds up from rest along its one piece (the compiler stores the speeds in
// units per piece: 0 at the start, twice the length at the end); the stored frames are still.
ModelDescription AcceleratingWalk() {
  ModelDescription d = OneBoneModel("kwtest/walk.mdl");
  d.bones = {MdlBone{.name = "root", .surfaceProp = "default", .contents = 1},
             MdlBone{.name = "tip",
                     .parent = 0,
                     .position = {0, 0, 10},
                     .surfaceProp = "default",
                     .contents = 1}};
  d.animations[0].name = "walk_anim";
  d.animations[0].frameCount = 11;
  MovementRecord move{};
  move.endFrame = 10;
  move.motionFlags = kMotionLX | kMotionLY;
  move.v0 = 0;
  move.v1 = 2 * std::hypot(10.0f, 50.0f);
  move.vector = {-10 / std::hypot(10.0f, 50.0f), 50 / std::hypot(10.0f, 50.0f), 0};
  move.position = {-10, 50, 0};
  d.animations[0].movements = {move};
  d.sequences[0].label = "walk";
  return d;
}

TEST(StudiomdlGeometry, RootMotionComesBackWithItsSpeedsAndFrames) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  DecompileRun run;
  run.Write(AcceleratingWalk());
  run.Run(kDecompileExactFrames);
  // The movement pieces (speeds and ends) and the frames left once the movement is taken out
  // again, the root at rest in every one.
  ExpectSameModel(run.mdlPath, CompileAgain(run), "accelerating walk");
}

TEST(StudiomdlGeometry, StandInLidsAndControllersWithoutFlexesComeBack) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  ModelDescription d = OneBoneModel("kwtest/face.mdl");
  d.textures = {{"skin"}, {"eye"}, {"iris"}};
  d.flexDescs = {"dummy_eyelid"};
  d.flexControllers = {{.type = "phoneme", .name = "jaw_drop", .min = 0, .max = 1},
                       {.type = "eyes", .name = "eyes_updown", .min = -45, .max = 45}};
  MdlModel& model = d.bodyParts[0].models[0];
  MdlMesh eyeMesh = Box({1, 1, 1});
  eyeMesh.material = 1;
  eyeMesh.materialType = kMeshMaterialEyeball;
  model.meshes.push_back(eyeMesh);
  MdlEyeball eye;
  eye.name = "";  // the compiler stores no eyeball name
  eye.origin = {0.5f, 0.5f, 0.5f};
  eye.radius = 0.5f;
  eye.irisTexture = 2;
  eye.irisScale = 1.0f / 0.63f;
  eye.upperLidFlexDesc = eye.lowerLidFlexDesc = 0;
  model.eyeballs = {eye};
  DecompileRun run;
  run.Write(d);
  run.Run(kDecompileExactFrames);
  // The flex descriptors (no eyelid flexes added) and the controllers with their ranges.
  ExpectSameModel(run.mdlPath, CompileAgain(run), "face");
}

}  // namespace
}  // namespace kw::test
