// The opt-in proof of the decompiler's geometry against the real studiomdl (KILNWORKS_SDK,
// KILNWORKS_GAME): a model from the test model writer, or a shared real one, is decompiled, its
// QC compiled, and the rebuilt model read back and compared with the original on values: vertex
// positions, attachment matrices, hit boxes, header flags, the collision model's hulls, names and
// mass, the movement of an animation and its frames, flex descriptors and controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/Paths.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/job/RoundTripSupport.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/PhyReader.h"
#include "support/RunProgram.h"
#include "support/modelwriter/PhyWriter.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

struct Rebuilt {
  Result<LoadedModel> model = Fail("not compiled");
  std::string mdlPath;
};

// Compiles the run's QC into a game folder of the run's own; the rebuilt model is found without
// regard to letter case (the compiler under wine may change it).
Rebuilt Compile(const DecompileRun& run) {
  Rebuilt r;
  const fs::path game = fs::path(run.dir.File("game"));
  fs::create_directories(game);
  fs::copy_file(fs::path(std::getenv("KILNWORKS_GAME")) / "gameinfo.txt", game / "gameinfo.txt");
  const std::string studiomdl = (fs::path(std::getenv("KILNWORKS_SDK")) / "studiomdl.exe").string();
  const std::string log = run.OutPath("studiomdl.log");
  const int code =
      RunProgram(studiomdl, {"-game", game.string(), "-nop4", run.OutPath("hollowcast.qc")}, log);
  if (code != 0) {
    r.model = Fail("studiomdl exit " + std::to_string(code) + ":\n" + ReadFile(log));
    return r;
  }
  for (const auto& e : fs::recursive_directory_iterator(game / "models"))
    if (e.is_regular_file() && roundtrip::Lower(e.path().extension().string()) == ".mdl")
      r.mdlPath = e.path().string();
  r.model =
      r.mdlPath.empty() ? Result<LoadedModel>(Fail("no model written")) : LoadModel(r.mdlPath);
  return r;
}

std::vector<Vector3> Positions(const LoadedModel& m) {
  std::vector<Vector3> out;
  for (const Rec<BodyPartRecord>& bp : roundtrip::All(m.BodyParts()))
    for (const Rec<ModelRecord>& model : roundtrip::All(m.Models(bp))) {
      Result<VertexSpan> span = m.GetModelVertexData(model);
      if (!span) continue;
      for (int64_t i = 0; i < model->vertexCount; ++i)
        if (Result<StudioVertex> v = m.GetMeshVertex(*span, i))
          out.push_back({v->position.x, v->position.y, v->position.z});
    }
  return out;
}

// The largest distance from a point of `a` to the nearest point of `b` (and back).
float Spread(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  if (a.empty() != b.empty()) return INFINITY;
  float worst = 0.0f;
  for (int pass = 0; pass < 2; ++pass)
    for (const Vector3& p : pass ? b : a) {
      float best = INFINITY;
      for (const Vector3& q : pass ? a : b)
        best = std::min(best, std::hypot(p.x - q.x, p.y - q.y, p.z - q.z));
      worst = std::max(worst, best);
    }
  return worst;
}

float VertexSpread(const LoadedModel& a, const LoadedModel& b) {
  return Spread(Positions(a), Positions(b));
}

float AttachmentSpread(const LoadedModel& a, const LoadedModel& b) {
  auto ta = roundtrip::All(a.Attachments()), tb = roundtrip::All(b.Attachments());
  if (ta.size() != tb.size()) return INFINITY;
  float worst = 0.0f;
  for (size_t i = 0; i < ta.size(); ++i)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::fabs(ta[i]->matrix.m[r][c] - tb[i]->matrix.m[r][c]));
  return worst;
}

float HitboxSpread(const LoadedModel& a, const LoadedModel& b) {
  std::vector<Rec<HitboxRecord>> ba, bb;
  for (const auto& s : roundtrip::All(a.HitboxSets()))
    for (const auto& h : roundtrip::All(a.Hitboxes(s))) ba.push_back(h);
  for (const auto& s : roundtrip::All(b.HitboxSets()))
    for (const auto& h : roundtrip::All(b.Hitboxes(s))) bb.push_back(h);
  if (ba.size() != bb.size()) return INFINITY;
  float worst = 0.0f;
  for (size_t k = 0; k < ba.size(); ++k)
    for (int j = 0; j < 3; ++j) {
      worst = std::max(worst, std::fabs((&ba[k]->boundsMin.x)[j] - (&bb[k]->boundsMin.x)[j]));
      worst = std::max(worst, std::fabs((&ba[k]->boundsMax.x)[j] - (&bb[k]->boundsMax.x)[j]));
    }
  return worst;
}

Result<CollisionModel> CollisionOf(const std::string& mdlPath) {
  Result<std::vector<uint8_t>> image = LoadFileImage(std::string(StripExtension(mdlPath)) + ".phy");
  if (!image) return Fail(image.error());
  return LoadCollisionModel(*image);
}

void ExpectSameCollision(const std::string& originalMdl, const std::string& rebuiltMdl,
                         const char* what) {
  Result<CollisionModel> a = CollisionOf(originalMdl), b = CollisionOf(rebuiltMdl);
  ASSERT_TRUE(a && b) << what << ": " << (a ? b.error() : a.error());
  ASSERT_EQ(a->solids.size(), b->solids.size()) << what;
  for (size_t s = 0; s < a->solids.size(); ++s) {
    std::vector<Vector3> pa, pb;
    for (const CollisionHull& h : a->solids[s].hulls)
      pa.insert(pa.end(), h.points.begin(), h.points.end());
    for (const CollisionHull& h : b->solids[s].hulls)
      pb.insert(pb.end(), h.points.begin(), h.points.end());
    EXPECT_LT(Spread(pa, pb), 0.1f) << what << " solid " << s;
    const SolidProperties* ia = a->SolidInfo(static_cast<int>(s));
    const SolidProperties* ib = b->SolidInfo(static_cast<int>(s));
    ASSERT_TRUE(ia && ib) << what;
    EXPECT_EQ(roundtrip::Lower(ib->name), roundtrip::Lower(ia->name)) << what << " solid " << s;
  }
  EXPECT_EQ(b->IsJointed(), a->IsJointed()) << what;
  EXPECT_NEAR(b->text.editParams.totalMass.value_or(-1), a->text.editParams.totalMass.value_or(-1),
              1e-3)
      << what;
}

bool HaveSdk() {
  return std::getenv("KILNWORKS_SDK") && std::getenv("KILNWORKS_GAME");
}
constexpr const char* kNoSdk =
    "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with gameinfo.txt) "
    "to compile the decompiled models with the real studiomdl";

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
  d.bones = {MdlBone{.name = "static_prop"}};
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = "body", .meshes = {Box({40, 20, 10})}}}}};
  d.animations = {MdlAnimation{.name = "@idle"}};
  d.sequences = {MdlSequence{.label = "idle"}};
  return d;
}

// A static prop as the compiler stores one: its box turned into prop space, an attachment, and a
// collision model of one named solid whose text names a blank root and holds a second edit block.
ModelDescription StaticProp(bool generatedHitboxes) {
  ModelDescription d = OneBoneModel("kwtest/static_prop.mdl");
  d.flags = 0x10 | (generatedHitboxes ? 0x1 : 0);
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
  if (!HaveSdk()) GTEST_SKIP() << kNoSdk;
  for (bool generated : {false, true}) {
    const char* what = generated ? "generated hit boxes" : "a stated hit box";
    DecompileRun run;
    run.Write(StaticProp(generated));
    WritePhyFile(PropCollision(), run.dir.str(), "model");
    run.Run();
    Result<LoadedModel> original = LoadModel(run.mdlPath);
    ASSERT_TRUE(original) << original.error();
    Rebuilt rebuilt = Compile(run);
    ASSERT_TRUE(rebuilt.model) << what << ": " << rebuilt.model.error() << "\n" << run.Qc();
    EXPECT_LT(VertexSpread(*original, *rebuilt.model), 0.01f) << what;
    EXPECT_LT(AttachmentSpread(*original, *rebuilt.model), 0.01f) << what;
    EXPECT_LT(HitboxSpread(*original, *rebuilt.model), 0.01f) << what;
    EXPECT_EQ(rebuilt.model->Header().flags & 0x11, original->Header().flags & 0x11) << what;
    ExpectSameCollision(run.mdlPath, rebuilt.mdlPath, what);
    // The compiler's own edit block, the first, holds the total; the second is passed on.
    Result<CollisionModel> collision = CollisionOf(rebuilt.mdlPath);
    ASSERT_TRUE(collision) << collision.error();
    EXPECT_EQ(collision->text.editParams.totalMass.value_or(0), 15.0f) << what;
  }
}

TEST(StudiomdlGeometry, TheSharedStaticPropComesBackInPlace) {
  if (!HaveSdk()) GTEST_SKIP() << kNoSdk;
  const char* models = std::getenv("KW_SHARED_MODELS");
  const fs::path mdl =
      fs::path(models ? models : "") / "v49_pipe_corner_static" / "pipe_corner.mdl";
  if (!models || !fs::exists(mdl)) GTEST_SKIP() << "KW_SHARED_MODELS holds no pipe_corner.mdl";
  DecompileRun run;
  run.mdlPath = mdl.string();
  run.Run();
  Result<LoadedModel> original = LoadModel(run.mdlPath);
  ASSERT_TRUE(original) << original.error();
  Rebuilt rebuilt = Compile(run);
  ASSERT_TRUE(rebuilt.model) << rebuilt.model.error();
  EXPECT_LT(VertexSpread(*original, *rebuilt.model), 0.01f);
  EXPECT_LT(HitboxSpread(*original, *rebuilt.model), 0.01f);
  EXPECT_EQ(rebuilt.model->Header().flags, original->Header().flags);
  ExpectSameCollision(run.mdlPath, rebuilt.mdlPath, "pipe_corner");
}

// A prop whose first frame holds its root away from the rest pose (a weapon in a hand): the
// compiler stores the solid through that frame. The stored animation root is at (0, 10, 0), not
// turned as the compiler turns a root at rest.
TEST(StudiomdlGeometry, APosedPropsCollisionComesBackInPlace) {
  if (!HaveSdk()) GTEST_SKIP() << kNoSdk;
  ModelDescription d = OneBoneModel("kwtest/posed.mdl");
  MdlBoneAnim root;
  root.bone = 0;
  root.rawRotation64 = PackQuat64(0, 0, 0, false);
  root.rawPosition = {EncodeHalf(0), EncodeHalf(10), EncodeHalf(0)};
  d.animations[0].data.bones = {root};
  PhyDescription phy = PropCollision();
  phy.text.replace(phy.text.find("\" \""), 3, "\"\"");  // an empty root name
  DecompileRun run;
  run.Write(d);
  WritePhyFile(phy, run.dir.str(), "model");
  run.Run();
  Rebuilt rebuilt = Compile(run);
  ASSERT_TRUE(rebuilt.model) << rebuilt.model.error() << "\n" << run.Qc();
  ExpectSameCollision(run.mdlPath, rebuilt.mdlPath, "posed prop");
}

// A walk whose root speeds up from rest along its one piece (the compiler stores the speeds in
// units per piece: 0 at the start, twice the length at the end); the stored frames are still.
ModelDescription AcceleratingWalk() {
  ModelDescription d = OneBoneModel("kwtest/walk.mdl");
  d.bones = {MdlBone{.name = "root"}, MdlBone{.name = "tip", .parent = 0, .position = {0, 0, 10}}};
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
  if (!HaveSdk()) GTEST_SKIP() << kNoSdk;
  DecompileRun run;
  run.Write(AcceleratingWalk());
  run.Run(kDecompileExactFrames);
  Result<LoadedModel> original = LoadModel(run.mdlPath);
  ASSERT_TRUE(original) << original.error();
  Rebuilt rebuilt = Compile(run);
  ASSERT_TRUE(rebuilt.model) << rebuilt.model.error() << "\n" << run.Qc();
  auto a = roundtrip::All(original->Animations()), b = roundtrip::All(rebuilt.model->Animations());
  ASSERT_EQ(a.size(), b.size());
  auto ma = roundtrip::All(original->Movements(a[0])),
       mb = roundtrip::All(rebuilt.model->Movements(b[0]));
  ASSERT_EQ(ma.size(), mb.size());
  for (size_t i = 0; i < ma.size(); ++i) {
    EXPECT_NEAR(mb[i]->v0, ma[i]->v0, 0.05f) << "piece " << i;
    EXPECT_NEAR(mb[i]->v1, ma[i]->v1, 0.05f) << "piece " << i;
    EXPECT_NEAR(mb[i]->position.x, ma[i]->position.x, 0.05f) << "piece " << i;
    EXPECT_NEAR(mb[i]->position.y, ma[i]->position.y, 0.05f) << "piece " << i;
  }
  // The frames left once the movement is taken out again: the root at rest in every one.
  EXPECT_EQ(roundtrip::AnimationFrames(*original, *rebuilt.model), "");
}

TEST(StudiomdlGeometry, StandInLidsAndControllersWithoutFlexesComeBack) {
  if (!HaveSdk()) GTEST_SKIP() << kNoSdk;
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
  eye.origin = {0.5f, 0.5f, 0.5f};
  eye.radius = 0.5f;
  eye.irisTexture = 2;
  eye.irisScale = 1.0f / 0.63f;
  eye.upperLidFlexDesc = eye.lowerLidFlexDesc = 0;
  model.eyeballs = {eye};
  DecompileRun run;
  run.Write(d);
  run.Run();
  Result<LoadedModel> original = LoadModel(run.mdlPath);
  ASSERT_TRUE(original) << original.error();
  Rebuilt rebuilt = Compile(run);
  ASSERT_TRUE(rebuilt.model) << rebuilt.model.error() << "\n" << run.Qc();
  ASSERT_EQ(rebuilt.model->Header().flexDescCount, original->Header().flexDescCount) << run.Qc();
  for (int i = 0; i < original->Header().flexDescCount; ++i)
    EXPECT_EQ(rebuilt.model->FlexDescName(i), original->FlexDescName(i));
  auto ca = roundtrip::All(original->FlexControllers());
  auto cb = roundtrip::All(rebuilt.model->FlexControllers());
  ASSERT_EQ(cb.size(), ca.size()) << run.Qc();
  for (size_t i = 0; i < ca.size(); ++i) {
    EXPECT_EQ(rebuilt.model->NameOf(cb[i], cb[i]->nameOffset),
              original->NameOf(ca[i], ca[i]->nameOffset));
    EXPECT_EQ(rebuilt.model->NameOf(cb[i], cb[i]->typeOffset),
              original->NameOf(ca[i], ca[i]->typeOffset));
    EXPECT_EQ(cb[i]->min, ca[i]->min);
    EXPECT_EQ(cb[i]->max, ca[i]->max);
  }
}

}  // namespace
}  // namespace kw::test
