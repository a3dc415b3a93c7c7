// `kilnworks render --mask` against a reference rasteriser: the same triangles, projected by the
// same camera, must cover the same pixels — for a generated model whose geometry is known, for
// every shared model, and for posed frames (known by hand, and by the decoder's bone matrices).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "decompiler/anim/BoneDecode.h"
#include "decompiler/anim/Pose.h"
#include "modelview/ModelScene.h"
#include "modelview/OrbitCamera.h"
#include "modelview/ReferenceRaster.h"
#include "modelview/RunRender.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

using test::Triangle;

constexpr int kSize = 384;
constexpr float kYaw = -60.0f, kPitch = 15.0f;  // what render takes when no --angle is given

struct Agreement {
  double agreeing = 0;  // share of all pixels
  double overlap = 0;   // covered in both / covered in either
  size_t covered = 0;   // by the reference
};

Agreement Compare(const std::vector<bool>& rendered, const std::vector<bool>& reference) {
  size_t same = 0, both = 0, either = 0, covered = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    same += rendered[i] == reference[i];
    both += rendered[i] && reference[i];
    either += rendered[i] || reference[i];
    covered += reference[i];
  }
  return {static_cast<double>(same) / static_cast<double>(reference.size()),
          either ? static_cast<double>(both) / static_cast<double>(either) : 1.0, covered};
}

// The mask `kilnworks render` writes, or an error message.
std::optional<std::vector<bool>> RenderMask(const std::string& mdl, std::vector<std::string> extra,
                                            std::string& error) {
  test::TempDir dir;
  const std::string out = dir.File("mask.png");
  std::vector<std::string> args = {"render",
                                   mdl,
                                   "-o",
                                   out,
                                   "--mask",
                                   "--size",
                                   std::to_string(kSize) + "x" + std::to_string(kSize)};
  args.insert(args.end(), extra.begin(), extra.end());
  test::CommandRun run = test::RunRender(args, dir.str());
  if (run.exitCode != 0) {
    error = "exit " + std::to_string(run.exitCode) + ": " + run.err;
    return std::nullopt;
  }
  QImage image(QString::fromStdString(out));
  if (image.width() != kSize || image.height() != kSize) {
    error = "the picture is not " + std::to_string(kSize) + " square";
    return std::nullopt;
  }
  std::vector<bool> mask;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) mask.push_back(qGray(image.pixel(x, y)) > 127);
  return mask;
}

std::vector<bool> ReferenceMask(const std::vector<Triangle>& triangles) {
  Bounds bounds;
  for (const Triangle& t : triangles)
    for (const Vector3& p : t) bounds.Add(p);
  OrbitCamera camera;
  camera.yawDegrees = kYaw;
  camera.pitchDegrees = kPitch;
  camera.Frame(bounds, 1.0f);
  return test::Rasterise(triangles, camera.ViewProjection(1.0f), kSize, kSize);
}

void ExpectSameSilhouette(const std::string& mdl, const std::vector<Triangle>& triangles,
                          std::vector<std::string> extra = {}) {
  std::string error;
  std::optional<std::vector<bool>> rendered = RenderMask(mdl, std::move(extra), error);
  ASSERT_TRUE(rendered) << mdl << ": " << error;
  const Agreement a = Compare(*rendered, ReferenceMask(triangles));
  EXPECT_GT(a.covered, static_cast<size_t>(kSize * kSize / 50))
      << mdl << ": the model is too small";
  EXPECT_GE(a.agreeing, 0.99) << mdl;
  // Most pixels are background: the covered pixels must also be nearly the same ones.
  EXPECT_GE(a.overlap, 0.95) << mdl;
}

// --- a generated model: a base plate on bone 0 and an arm on bone 1 that a sequence bends ---

constexpr float kArmBase = 10.0f;

test::ModelDescription PlateAndArm() {
  test::ModelDescription d;
  test::MdlBone root;
  root.name = "root";
  test::MdlBone arm;
  arm.name = "arm";
  arm.parent = 0;
  arm.position = {0, 0, kArmBase};
  arm.poseToBone = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -kArmBase}}};
  d.bones = {root, arm};
  test::MdlMesh mesh;
  // A plate in the x-z plane (bone 0) and a bar standing on it up to z = 30 (bone 1).
  const std::vector<std::pair<Vec3f, int>> corners = {
      {{-10, 0, 0}, 0}, {{10, 0, 0}, 0}, {{10, 0, 10}, 0}, {{-10, 0, 10}, 0},
      {{-2, 0, 10}, 1}, {{2, 0, 10}, 1}, {{2, 0, 30}, 1},  {{-2, 0, 30}, 1}};
  for (const auto& [p, bone] : corners)
    mesh.vertices.push_back(test::MakeVertex(p, {0, -1, 0}, 0, 0, {{bone, 1.0f}}));
  mesh.triangles = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}};
  test::MdlModel model;
  model.meshes = {mesh};
  test::MdlBodyPart part;
  part.models = {model};
  d.bodyParts = {part};
  d.textures = {test::MdlTexture{}};
  test::MdlAnimation bend;
  bend.name = "bend";
  test::MdlBoneAnim turn;
  turn.bone = 1;
  // A quarter turn about y: the bar, along +z, comes to lie along +x.
  turn.rawRotation64 = test::PackQuat64(0, std::sqrt(0.5f), 0, false);
  turn.rawPosition = {test::EncodeHalf(0), test::EncodeHalf(0), test::EncodeHalf(kArmBase)};
  bend.data.bones = {turn};
  d.animations = {bend};
  test::MdlSequence sequence;
  sequence.label = "bend";
  d.sequences = {sequence};
  return d;
}

std::vector<Triangle> PlateAndArmTriangles(bool bent) {
  auto arm = [&](Vector3 p) {
    if (!bent) return p;
    // (x, z) about the arm's base turned a quarter about y: z - base -> x, x -> -(z - base)
    return Vector3{p.z - kArmBase, p.y, kArmBase - p.x};
  };
  return {{Vector3{-10, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 10}},
          {Vector3{-10, 0, 0}, Vector3{10, 0, 10}, Vector3{-10, 0, 10}},
          {arm({-2, 0, 10}), arm({2, 0, 10}), arm({2, 0, 30})},
          {arm({-2, 0, 10}), arm({2, 0, 30}), arm({-2, 0, 30})}};
}

TEST(RenderSilhouette, GeneratedModelBindPoseAndBentFrame) {
  test::TempDir dir;
  const std::string mdl = test::WriteModel(PlateAndArm(), dir.str());
  {
    SCOPED_TRACE("bind pose");
    ExpectSameSilhouette(mdl, PlateAndArmTriangles(false));
  }
  {
    SCOPED_TRACE("sequence bend, frame 0");
    ExpectSameSilhouette(mdl, PlateAndArmTriangles(true), {"--sequence", "bend", "--frame", "0"});
  }
}

// --- the shared models ---

std::vector<std::string> SharedModels() {
  std::vector<std::string> models;
  const char* root = std::getenv("KW_SHARED_MODELS");
  if (!root || !std::filesystem::is_directory(root)) return models;
  for (const auto& folder : std::filesystem::directory_iterator(root))
    if (folder.is_directory())
      for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        if (file.path().extension() == ".mdl") models.push_back(file.path().string());
  std::sort(models.begin(), models.end());
  return models;
}

// The triangles as the files hold them: the vertex file's positions, in the strip file's lists.
std::vector<Triangle> StoredTriangles(const ModelScene& scene, const std::vector<Vector3>* posed) {
  const SceneGeometry& g = scene.Geometry();
  std::vector<Triangle> triangles;
  auto at = [&](uint32_t i) {
    if (posed) return (*posed)[i];
    const Vec3f& p = g.vertices[i].position;
    return Vector3{p.x, p.y, p.z};
  };
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3)
    triangles.push_back({at(g.indices[i]), at(g.indices[i + 1]), at(g.indices[i + 2])});
  return triangles;
}

TEST(RenderSilhouette, EverySharedModelInItsBindPose) {
  const std::vector<std::string> models = SharedModels();
  if (models.empty()) GTEST_SKIP() << "the shared models (../shared/models) are not there";
  for (const std::string& mdl : models) {
    SCOPED_TRACE(mdl);
    Result<ModelScene> scene = ModelScene::Open(mdl);
    ASSERT_TRUE(scene) << scene.error();
    ASSERT_FALSE(scene->Geometry().indices.empty());
    ExpectSameSilhouette(mdl, StoredTriangles(*scene, nullptr));
  }
}

// The posed positions from the decoder's pose, chained and skinned here.
std::vector<Vector3> SkinWithDecodedPose(const ModelScene& scene, int animation, int frame) {
  const LoadedModel& model = scene.Model();
  Pose pose;
  EXPECT_TRUE(DecodeAnimationPose(model, animation, frame, pose));
  const std::vector<BoneRecord>& bones = scene.Bones();
  std::vector<Matrix3x4> world(bones.size()), skin(bones.size());
  for (size_t b = 0; b < bones.size(); ++b) {
    const Matrix3x4 local = QuaternionToMatrix(pose.rotations[b], pose.positions[b]);
    world[b] = bones[b].parent >= 0
                   ? MultiplyTransforms(world[static_cast<size_t>(bones[b].parent)], local)
                   : local;
    Matrix3x4 poseToBone;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) poseToBone.m[r][c] = bones[b].poseToBone.m[r][c];
    skin[b] = MultiplyTransforms(world[b], poseToBone);
  }
  std::vector<Vector3> posed;
  for (const StudioVertex& v : scene.Geometry().vertices) {
    Vector3 sum;
    for (int k = 0; k < v.boneCount && k < 3; ++k) {
      const Vector3 p = TransformPoint({v.position.x, v.position.y, v.position.z},
                                       skin[static_cast<size_t>(v.bone[k])]);
      sum = {sum.x + v.weight[k] * p.x, sum.y + v.weight[k] * p.y, sum.z + v.weight[k] * p.z};
    }
    posed.push_back(sum);
  }
  return posed;
}

TEST(RenderSilhouette, SharedModelPosedFrameFollowsTheDecodedBones) {
  const std::vector<std::string> models = SharedModels();
  if (models.empty()) GTEST_SKIP() << "the shared models (../shared/models) are not there";
  int posedModels = 0;
  for (const std::string& mdl : models) {
    Result<ModelScene> scene = ModelScene::Open(mdl);
    ASSERT_TRUE(scene) << scene.error();
    // The longest animation that is not a delta: the one whose pose differs most from the bind.
    const SequenceInfo* chosen = nullptr;
    for (const SequenceInfo& s : scene->Sequences()) {
      Result<Rec<AnimationRecord>> a = scene->Model().Animation(s.animation);
      if (a && !((*a)->flags & kAnimationDelta) && (!chosen || s.frameCount > chosen->frameCount))
        chosen = &s;
    }
    if (!chosen || chosen->frameCount < 2) continue;
    SCOPED_TRACE(mdl + ", sequence " + chosen->name);
    const int frame = chosen->frameCount / 2;
    const std::vector<Vector3> posed = SkinWithDecodedPose(*scene, chosen->animation, frame);
    ExpectSameSilhouette(mdl, StoredTriangles(*scene, &posed),
                         {"--sequence", chosen->name, "--frame", std::to_string(frame)});
    ++posedModels;
  }
  EXPECT_GT(posedModels, 0) << "no shared model has a sequence of two frames or more";
}

}  // namespace
}  // namespace kw
