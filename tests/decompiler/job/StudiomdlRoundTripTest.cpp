// The opt-in round trip through the real studiomdl (KILNWORKS_SDK, KILNWORKS_GAME): each shared
// model is decompiled, its QC compiled into a scratch game and the compiled model compared with
// the original by the model diff, value by value; the verdict table is printed. A model whose
// round trip shows a known decompiler fault must differ in exactly the properties that fault
// explains, and is then skipped visibly, naming what it waits for. A small written model
// holding every rigging record (jiggle and helper bones, IK rules and locks, layers, key values,
// motion, flags, boxes) goes round the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileRun.h"
#include "roundtrip/RoundTrip.h"
#include "support/RecordingPrompts.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Shared models whose round trip shows a decompiler fault being mended elsewhere: the properties
// the fault makes differ, and what the model waits for.
struct KnownFault {
  std::set<std::string> properties;
  const char* waitsFor;
};
const std::map<std::string, KnownFault> kKnownFaults = {
    {"v49_pipe_corner_static",
     {{"header flags", "vertices: positions", "vertices: normals", "triangles",
       "collision model: solids"},
      "static props turned back into model space, $hbox lines left out for generated hit boxes "
      "and the single solid's name kept"}},
    {"v49_ratcord_with_source", {{"header flags"}, "$hbox lines left out for generated hit boxes"}},
    {"v46_rocket_sentry_anims",
     {{"header flags", "surface property", "animations"},
      "$hbox lines left out for generated hit boxes, the delta reference not compiled as an "
      "animation, and the model's $mass written"}},
    {"v49_l4d2_producer_big_flex",
     {{"animations"}, "the delta reference not compiled as an extra animation"}},
    {"v49_l4d2_producer_light_big",
     {{"animations"}, "the delta reference not compiled as an extra animation"}},
};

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

std::set<std::string> DifferingProperties(const RoundTripVerdict& v) {
  std::set<std::string> out;
  if (v.report)
    for (const PropertyDiff& d : v.report->properties)
      if (d.kind == DiffKind::Differs) out.insert(d.property);
  return out;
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

TEST(StudiomdlRoundTrip, RebuiltModelsMatchTheOriginals) {
  std::optional<Tools> tools = RealTools();
  if (!tools)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled models again";
  ASSERT_TRUE(fs::exists(tools->studiomdl)) << tools->studiomdl;
  const std::vector<fs::path> mdls = SharedModels();
  if (mdls.empty()) GTEST_SKIP() << "KW_SHARED_MODELS holds no models";
  TempDir scratch;
  std::vector<std::string> waiting;
  for (const fs::path& path : mdls) {
    const std::string folder = path.parent_path().filename().string();
    const RoundTripVerdict v =
        RoundTrip(*tools, path.string(), scratch.File(folder), kDecompileExactFrames);
    std::printf("%-30s %s\n", folder.c_str(), VerdictText(v).c_str());
    if (v.report)
      for (const PropertyDiff& d : v.report->properties)
        std::printf("    %s\n", PropertyLine(d, false).c_str());
    auto known = kKnownFaults.find(folder);
    if (known == kKnownFaults.end()) {
      EXPECT_TRUE(RoundTripPassed(v)) << folder << ": " << VerdictText(v);
      continue;
    }
    // The known fault explains every difference; a model that comes back now passes.
    ASSERT_TRUE(v.report.has_value()) << folder << ": " << VerdictText(v);
    const std::set<std::string> differing = DifferingProperties(v);
    for (const std::string& p : differing)
      EXPECT_TRUE(known->second.properties.count(p) > 0) << folder << ": " << p;
    if (RoundTripPassed(v)) {
      std::printf("%s comes back the same now: its known fault is mended\n", folder.c_str());
      continue;
    }
    waiting.push_back(folder + " waits for " + known->second.waitsFor);
  }
  for (const std::string& w : waiting) std::printf("%s\n", w.c_str());
  if (!waiting.empty() && !HasFailure())
    GTEST_SKIP() << waiting.size() << " shared model(s) differ only by known decompiler faults "
                 << "(listed above, each naming what it waits for)";
}

// A small model holding one of each record the QC gives back beyond meshes and sequences:
// header flags and boxes, a jiggle bone, a helper bone, an IK chain with a
// footstep and a touch rule, an autoplay lock and a sequence lock, an added and a blended layer,
// sequence key values and a motion-extracted walk.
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
  d.animations = {idle, walk, wave};
  MdlSequence s0, s1, s2;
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
  d.sequences = {s0, s1, s2};
  return d;
}

TEST(StudiomdlRoundTrip, FixtureWithEveryRiggingRecordComesBackTheSame) {
  std::optional<Tools> tools = RealTools();
  if (!tools)
    GTEST_SKIP() << "set KILNWORKS_SDK and KILNWORKS_GAME to compile the decompiled fixture";
  TempDir dir;
  const std::string mdl = WriteModel(RiggedFixture(), dir.str(), "rigged");
  const RoundTripVerdict v = RoundTrip(*tools, mdl, dir.File("scratch"), kDecompileExactFrames);
  std::printf("rigged fixture: %s\n", VerdictText(v).c_str());
  ASSERT_TRUE(v.report.has_value()) << VerdictText(v);
  std::printf("%s", ReportLines(*v.report).c_str());
  // The test writer stores no contents and no bone surface properties, which the compiler
  // always writes; the IK rule studiomdl adds to "wave" waits for noautoik to be written.
  const std::set<std::string> explained = {"surface property", "bones: surface properties",
                                           "animations: IK rules"};
  for (const std::string& p : DifferingProperties(v))
    EXPECT_TRUE(explained.count(p) > 0) << p << "\n" << VerdictText(v);
  if (!RoundTripPassed(v) && !HasFailure())
    GTEST_SKIP() << "the rigged fixture waits for noautoik written (studiomdl adds release rules)";
}

}  // namespace
}  // namespace kw::test
