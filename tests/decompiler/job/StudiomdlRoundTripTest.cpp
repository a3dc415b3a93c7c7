// The opt-in round trip: each real model is decompiled with exact frames, its "hollowcast.qc"
// compiled again with the studiomdl.exe of KILNWORKS_SDK, and the rebuilt model read back with
// our own loader and compared with the original column by column. The table of findings is
// printed; any difference fails, save the models whose round trip needs a capability we lack.
// A small written model holding every rigging record (jiggle and helper bones, IK rules and
// locks, layers, key values, motion, flags, boxes) goes round the same way.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/job/RoundTripCompare.h"
#include "decompiler/loader/ModelFiles.h"
#include "support/RunProgram.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Models whose round trip cannot come back whole yet, and the capability each one lacks.
const std::map<std::string, std::string> kMissingCapability = {};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Under wine the compiler may change the letter case of what it writes: every file below the
// folder is given a lower-case name, so that the model's files are found beside each other.
void LowerCaseNames(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path());
  for (const fs::path& p : files) {
    fs::path lowered = folder / Lower(fs::relative(p, folder).string());
    if (lowered != p) {
      fs::create_directories(lowered.parent_path());
      fs::rename(p, lowered);
    }
  }
}

// The first lines of the compiler's log that report an error.
std::string ErrorLines(const std::string& log) {
  std::string out;
  size_t at = 0;
  while ((at = log.find("ERROR", at)) != std::string::npos && out.size() < 600) {
    size_t start = log.rfind('\n', at);
    size_t end = log.find('\n', at);
    out += log.substr(start == std::string::npos ? 0 : start + 1,
                      end == std::string::npos ? std::string::npos : end - start);
    at = end == std::string::npos ? log.size() : end;
  }
  return out;
}

struct RoundTripRow {
  std::string model;
  std::string compiled;  // "yes", or the first error
  std::vector<RoundTripFinding> findings;
};

void PrintTable(const std::vector<RoundTripRow>& rows) {
  std::vector<std::string> columns;
  for (const RoundTripRow& row : rows)
    if (columns.empty())
      for (const RoundTripFinding& f : row.findings) columns.push_back(f.column);
  std::printf("%-28s %-9s", "model", "compiled");
  for (const std::string& column : columns) std::printf(" %-11s", column.c_str());
  std::printf("\n");
  for (const RoundTripRow& row : rows) {
    std::printf("%-28s %-9s", row.model.c_str(), row.compiled == "yes" ? "yes" : "NO");
    for (const RoundTripFinding& f : row.findings)
      std::printf(" %-11s", f.difference.empty() ? "same" : "DIFFERS");
    std::printf("\n");
  }
  for (const RoundTripRow& row : rows) {
    if (row.compiled != "yes") std::printf("%s: %s\n", row.model.c_str(), row.compiled.c_str());
    for (const RoundTripFinding& f : row.findings)
      if (!f.difference.empty())
        std::printf("%s %s: %s\n", row.model.c_str(), f.column.c_str(), f.difference.c_str());
  }
}

TEST(StudiomdlRoundTrip, RebuiltModelsMatchTheOriginals) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!sdk || !game)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled models again";
  std::string studiomdl = (fs::path(sdk) / "studiomdl.exe").string();
  ASSERT_TRUE(fs::exists(studiomdl)) << studiomdl;
  ASSERT_TRUE(fs::exists(fs::path(game) / "gameinfo.txt")) << game;
  if (!models || !fs::is_directory(models)) GTEST_SKIP() << "KW_SHARED_MODELS holds no models";

  std::vector<fs::path> mdls;
  for (const auto& e : fs::recursive_directory_iterator(models))
    if (e.is_regular_file() && e.path().extension() == ".mdl") mdls.push_back(e.path());
  std::sort(mdls.begin(), mdls.end());

  std::vector<RoundTripRow> rows;
  std::vector<std::string> skipped;
  for (const fs::path& path : mdls) {
    const std::string folder = path.parent_path().filename().string();
    DecompileRun run;
    run.mdlPath = path.string();
    run.Run(kDecompileExactFrames);
    Result<LoadedModel> original = LoadModel(path.string());
    ASSERT_TRUE(original) << path;
    // A game folder of our own, so that other runs of the compiler never meet these files.
    const fs::path ownGame = fs::path(run.dir.File("game"));
    fs::create_directories(ownGame);
    fs::copy_file(fs::path(game) / "gameinfo.txt", ownGame / "gameinfo.txt");
    const std::string logPath = run.OutPath("studiomdl.log");
    const int code = RunProgram(
        studiomdl, {"-game", ownGame.string(), "-nop4", run.OutPath("hollowcast.qc")}, logPath);
    const std::string log = ReadFile(logPath);
    RoundTripRow row{folder, "yes", {}};
    std::string modelName(original->ModelName());
    for (char& c : modelName)
      if (c == '\\') c = '/';
    const fs::path rebuiltPath = ownGame / "models" / Lower(modelName);
    if (fs::exists(ownGame / "models")) LowerCaseNames(ownGame / "models");
    if (code != 0 || !fs::exists(rebuiltPath)) {
      row.compiled = "exit " + std::to_string(code) + ", " +
                     (fs::exists(rebuiltPath) ? "" : "no " + rebuiltPath.string() + ": ") +
                     ErrorLines(log);
    } else if (Result<LoadedModel> rebuilt = LoadModel(rebuiltPath.string()); !rebuilt) {
      row.compiled = "the rebuilt model cannot be read: " + rebuilt.error();
    } else {
      row.findings = CompareRoundTrip(*original, *rebuilt);
    }
    auto missing = kMissingCapability.find(folder);
    if (missing != kMissingCapability.end()) {
      skipped.push_back(folder + ": " + missing->second);
    } else {
      EXPECT_EQ(row.compiled, "yes") << folder;
      for (const RoundTripFinding& f : row.findings)
        EXPECT_EQ(f.difference, "") << folder << " " << f.column;
    }
    rows.push_back(std::move(row));
  }
  PrintTable(rows);
  for (const std::string& s : skipped)
    std::printf("not compared (missing capability) %s\n", s.c_str());
  if (!skipped.empty() && !HasFailure())
    GTEST_SKIP() << skipped.size()
                 << " model(s) not compared: the capability they need is "
                    "missing (listed above)";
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
  QuatInterpTriggerRecord t{};
  t.inverseTolerance = 1.0f / 1.5707964f;
  t.trigger = {0, 0, 0, 1};
  t.rotation = {0, 0, 0, 1};
  t.position = {0, 0, 40};
  QuatInterpTriggerRecord turned = t;
  turned.trigger = {0, 0.7071068f, 0, 0.7071068f};
  turned.rotation = {0, 0.3826834f, 0, 0.9238795f};
  d.bones[5].quatInterp = MdlBone::QuatInterp{1, {t, turned}};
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
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  if (!sdk || !game)
    GTEST_SKIP() << "set KILNWORKS_SDK and KILNWORKS_GAME to compile the decompiled fixture";
  const std::string studiomdl = (fs::path(sdk) / "studiomdl.exe").string();
  DecompileRun run;
  run.Write(RiggedFixture());
  run.Run(kDecompileExactFrames);
  Result<LoadedModel> original = LoadModel(run.mdlPath);
  ASSERT_TRUE(original) << original.error();
  const fs::path ownGame = fs::path(run.dir.File("game"));
  fs::create_directories(ownGame);
  fs::copy_file(fs::path(game) / "gameinfo.txt", ownGame / "gameinfo.txt");
  const std::string logPath = run.OutPath("studiomdl.log");
  const int code = RunProgram(
      studiomdl, {"-game", ownGame.string(), "-nop4", run.OutPath("hollowcast.qc")}, logPath);
  if (fs::exists(ownGame / "models")) LowerCaseNames(ownGame / "models");
  const fs::path rebuiltPath = ownGame / "models" / "kwtest" / "rigged.mdl";
  ASSERT_EQ(code, 0) << ErrorLines(ReadFile(logPath)) << "\n" << run.Qc();
  Result<LoadedModel> rebuilt = LoadModel(rebuiltPath.string());
  ASSERT_TRUE(rebuilt) << rebuilt.error();
  RoundTripRow row{"rigged fixture", "yes", CompareRoundTrip(*original, *rebuilt)};
  PrintTable({row});
  for (const RoundTripFinding& f : row.findings)
    EXPECT_EQ(f.difference, "") << f.column << "\n" << run.Qc();
}

}  // namespace
}  // namespace kw::test
