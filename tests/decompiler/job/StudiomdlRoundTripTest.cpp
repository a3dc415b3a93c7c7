// The opt-in round trip through the real studiomdl (KILNWORKS_SDK, KILNWORKS_GAME): each shared
// model is decompiled, its QC compiled into a scratch game and the compiled model compared with
// the original by the model diff, value by value; the verdict table is printed, and every model
// must come back the same (apart from what the compiler recomputes), with exact frames and
// without: then apart from the designed one-frame shift too. A small written model
// holding every rigging record (jiggle and helper bones, IK rules and locks, layers, key values,
// motion, flags, boxes, a delta animation) goes round the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "decompiler/DecompileContext.h"
#include "decompiler/anim/StreamedAnimation.h"
#include "decompiler/job/DecompileRun.h"
#include "roundtrip/RoundTrip.h"
#include "support/RecordingPrompts.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

struct Tools {
  std::string studiomdl, game;
};

std::optional<Tools> RealTools() {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  if (!sdk || !*sdk || !game || !*game) return std::nullopt;
  return Tools{(fs::path(sdk) / "studiomdl.exe").string(), game};
}

RoundTripVerdict RoundTrip(const Tools& tools, const std::string& mdl, const std::string& scratch,
                           int options) {
  RoundTripParams params;
  params.models = {mdl};
  params.decompileOptions = options;
  params.studiomdl = ToolCommand(tools.studiomdl);
  params.gameDirectory = tools.game;
  RecordingPrompts prompts;
  InlineJobControl control(prompts);
  return RoundTripOne(control, params, mdl, scratch);
}

std::vector<fs::path> SharedModels() {
  std::vector<fs::path> mdls;
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!models || !fs::is_directory(models)) return mdls;
  for (const auto& e : fs::recursive_directory_iterator(models))
    if (e.is_regular_file() && e.path().extension() == ".mdl") mdls.push_back(e.path());
  std::sort(mdls.begin(), mdls.end());
  return mdls;
}

// The verdict that a round trip in this mode must reach: with exact frames the same (apart
// from what the compiler recomputes); without, the same apart from the designed one-frame shift
// (and that), which the diff reports apart.
void ExpectPassed(const RoundTripVerdict& v, int options, const std::string& what) {
  EXPECT_TRUE(RoundTripPassed(v)) << what << ": " << VerdictText(v);
  if (options & kDecompileExactFrames) {
    EXPECT_TRUE(v.outcome == RoundTripOutcome::Same ||
                v.outcome == RoundTripOutcome::SameApartFromRecomputed)
        << what << ": " << VerdictText(v);
  } else {
    EXPECT_TRUE(v.outcome == RoundTripOutcome::SameApartFromShift ||
                v.outcome == RoundTripOutcome::SameApartFromShiftAndRecomputed)
        << what << ": " << VerdictText(v);
  }
}

class StudiomdlRoundTrip : public testing::TestWithParam<int> {};

TEST_P(StudiomdlRoundTrip, RebuiltModelsMatchTheOriginals) {
  std::optional<Tools> tools = RealTools();
  if (!tools)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled models again";
  ASSERT_TRUE(fs::exists(tools->studiomdl)) << tools->studiomdl;
  const std::vector<fs::path> mdls = SharedModels();
  if (mdls.empty()) GTEST_SKIP() << "KW_SHARED_MODELS holds no models";
  TempDir scratch;
  for (const fs::path& path : mdls) {
    const std::string folder = path.parent_path().filename().string();
    const RoundTripVerdict v = RoundTrip(*tools, path.string(), scratch.File(folder), GetParam());
    std::printf("%-30s %s\n", folder.c_str(), VerdictText(v).c_str());
    if (v.report)
      for (const PropertyDiff& d : v.report->properties)
        std::printf("    %s\n", PropertyLine(d, false).c_str());
    ExpectPassed(v, GetParam(), folder);
  }
}

// A small model holding one of each record the QC gives back beyond meshes and sequences:
// header flags and boxes, a jiggle bone, a helper bone, an IK chain with a
// footstep and a touch rule, an autoplay lock and a sequence lock, an added and a blended layer,
// sequence key values, a motion-extracted walk and a delta animation.
ModelDescription RiggedFixture() {
  ModelDescription d;
  d.name = "kwtest/rigged.mdl";
  d.textures = {{"skin"}};
  d.cdTextures = {"models/kwtest/"};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}, {0, 0, 1}, 0, 0, {{0, 1.0f}}),
                   MakeVertex({10, 0, 0}, {0, 0, 1}, 1, 0, {{4, 1.0f}}),
                   MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{5, 1.0f}}),
                   MakeVertex({0, 0, 10}, {0, 0, 1}, 1, 1, {{3, 1.0f}})};
  mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = "body", .meshes = {mesh}}}}};
  auto bone = [](const char* name, int parent, Vec3f at) {
    MdlBone b;
    b.name = name;
    b.parent = parent;
    b.position = at;
    // What the compiler gives every bone of a model with "$surfaceprop": its name and solid.
    b.surfaceProp = "default";
    b.contents = 1;
    return b;
  };
  d.bones = {bone("root", -1, {0, 0, 0}),  bone("thigh", 0, {0, 0, 40}),
             bone("knee", 1, {0, 0, -20}), bone("foot", 2, {0, 0, -20}),
             bone("tail", 0, {-5, 0, 30}), bone("hip_helper", 0, {0, 0, 40})};
  JiggleBoneRecord j{};
  j.flags = kJiggleFlexible | kJiggleYawConstraint | kJiggleLengthConstraint | kJiggleBaseSpring;
  j.length = 12;
  j.tipMass = 1;
  j.yawStiffness = j.pitchStiffness = 50;
  j.yawDamping = j.pitchDamping = 4;
  j.alongStiffness = 100;
  j.minYaw = -0.5f;
  j.maxYaw = 0.5f;
  j.yawFriction = 0.25f;
  j.baseStiffness = 80;
  j.baseDamping = 6;
  j.baseMass = 2;
  j.baseMinLeft = -3;
  j.baseMaxLeft = 3;
  d.bones[4].jiggle = j;
  d.bones[4].flags = 0x4;  // the compiler marks procedural bones always procedural
  QuatInterpTriggerRecord t{};
  t.inverseTolerance = 1.0f / 1.5707964f;
  t.trigger = {0, 0, 0, 1};
  t.rotation = {0, 0, 0, 1};
  t.position = {0, 0, 40};
  QuatInterpTriggerRecord turned = t;
  turned.trigger = {0, 0.7071068f, 0, 0.7071068f};
  turned.rotation = {0, 0.3826834f, 0, 0.9238795f};
  d.bones[5].quatInterp = MdlBone::QuatInterp{1, {t, turned}};
  d.bones[5].flags = 0x4;
  d.ikChains = {{"lfoot", 0, {{1, {0, 1, 0}}, {2, {}}, {3, {}}}}};
  d.ikAutoPlayLocks = {IkLockRecord{0, 1.0f, 0.5f, 0, {}}};
  d.hitboxSets = {{"default", {{0, 0, {-8, -8, 0}, {8, 8, 40}, ""}}}};
  d.flags = 0x4 | 0x800 | 0x1000 | 0x2000 | 0x10000 | 0x20000;
  d.constDirectionalLightDot = 128;
  const float boxes[12] = {-16, -16, 0, 16, 16, 72, -20, -20, -1, 20, 20, 80};
  std::copy(boxes, boxes + 12, d.hullAndViewBounds);

  MdlAnimation idle, walk, wave;
  idle.name = "@idle";
  idle.frameCount = 11;
  IkRuleRecord footstep{};
  footstep.type = kIkGround;
  footstep.start = 0;
  footstep.peak = 0.2f;
  footstep.tail = 0.8f;
  footstep.end = 1;
  footstep.contact = 0.5f;
  footstep.height = 2;
  footstep.radius = 3;
  idle.ikRules = {{footstep, ""}};
  // The root out of its bind pose at frame 0 (the jiggle and helper bones are the compiler's to
  // move): the delta below is written on top of that frame.
  MdlBoneAnim raised;
  raised.bone = 0;
  raised.rawPosition = std::array<uint16_t, 3>{EncodeHalf(0), EncodeHalf(2), EncodeHalf(1)};
  idle.data.bones = {raised};
  walk.name = "walk_anim";
  walk.frameCount = 11;
  MovementRecord move{};
  move.endFrame = 10;
  move.motionFlags = kMotionLX | kMotionLY;
  move.position = {100, 20, 0};
  move.v0 = move.v1 = 101.98f;  // the speed the compiler works out for the piece
  walk.movements = {move};
  IkRuleRecord touch{};
  touch.type = kIkSelf;
  touch.bone = 4;
  touch.tail = touch.end = 1;
  walk.ikRules = {{touch, ""}};
  wave.name = "@wave";
  wave.frameCount = 11;
  // A delta animation on the root and the knee (the compiler moves the jiggle bone itself),
  // subtracted from "@idle" (made before it) rather than from a file of ours.
  const MdlAnimation nod = StreamedAnimation("@nod", 5, 3, 4, kAnimationDelta);
  d.animations = {idle, walk, wave, nod};
  MdlSequence s0, s1, s2, s3;
  s0.label = "idle";
  s0.animations = {0};
  s0.ikLocks = {IkLockRecord{0, 1.0f, 0.0f, 0, {}}};
  s0.layers = {AutoLayerRecord{2, 0, 0, 0, 0, 0, 0}};
  s0.keyValues = "mdlkeyvalue\n{\ntags loop }\n";
  s1.label = "walk";
  s1.animations = {1};
  s1.layers = {AutoLayerRecord{2, 0, kLayerCrossFade, 0.2f, 0.4f, 0.6f, 0.8f}};
  s2.label = "wave";
  s2.animations = {2};
  s3.label = "nod";
  s3.flags = kSequenceDelta;
  s3.animations = {3};
  d.sequences = {s0, s1, s2, s3};
  d.contents = 1;  // solid, as the compiler writes it
  return d;
}

TEST_P(StudiomdlRoundTrip, FixtureWithEveryRiggingRecordComesBackTheSame) {
  std::optional<Tools> tools = RealTools();
  if (!tools)
    GTEST_SKIP() << "set KILNWORKS_SDK and KILNWORKS_GAME to compile the decompiled fixture";
  TempDir dir;
  const std::string mdl = WriteModel(RiggedFixture(), dir.str(), "rigged");
  const RoundTripVerdict v = RoundTrip(*tools, mdl, dir.File("scratch"), GetParam());
  std::printf("rigged fixture: %s\n", VerdictText(v).c_str());
  ASSERT_TRUE(v.report.has_value()) << VerdictText(v);
  std::printf("%s", ReportLines(*v.report).c_str());
  ExpectPassed(v, GetParam(), "rigged fixture");
}

INSTANTIATE_TEST_SUITE_P(Modes, StudiomdlRoundTrip, testing::Values(kDecompileExactFrames, 0),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(param.param != 0 ? "ExactFrames" : "DefaultFrames");
                         });

}  // namespace
}  // namespace kw::test
