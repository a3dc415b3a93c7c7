// A small model that holds one or more of every record the diff compares, written by the test
// model writer with its collision file, and the diff of two such models.
#pragma once

#include <algorithm>
#include <set>
#include <string>

#include "modeldiff/ModelDiff.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"
#include "support/modelwriter/PhyWriter.h"

namespace kw::test {

struct DiffFixture {
  ModelDescription model;
  std::optional<PhyDescription> phy;
};

inline MdlBone FixtureBone(const char* name, int parent, Vec3f at) {
  MdlBone b;
  b.name = name;
  b.parent = parent;
  b.position = at;
  return b;
}

// Frames whose values differ per frame and bone. lead: frame f holds the values of frame
// f - lead (and the first ones those of frame 0), as a decompile without exact frames gives back
// an animation with lead 1.
inline MdlBoneAnim FixtureBoneAnim(uint8_t bone, int frames, int seed, int lead = 0) {
  MdlBoneAnim r;
  r.bone = bone;
  std::vector<int16_t> values;
  for (int f = 0; f < frames; ++f)
    values.push_back(static_cast<int16_t>(std::max(f - lead, 0) * 3 + seed));
  std::vector<int16_t> turns;
  for (int f = 0; f < frames; ++f)
    turns.push_back(static_cast<int16_t>(std::max(f - lead, 0) * 400 + seed * 50));
  r.positionStreams = MdlAxisStreams{StreamOf(values), std::nullopt, StreamOf(values)};
  r.rotationStreams = MdlAxisStreams{std::nullopt, StreamOf(turns), std::nullopt};
  return r;
}

inline DiffFixture MakeDiffFixture() {
  DiffFixture f;
  ModelDescription& d = f.model;
  d.name = "kwtest/diff.mdl";
  d.bones = {FixtureBone("root", -1, {0, 0, 0}), FixtureBone("spine", 0, {0, 0, 10}),
             FixtureBone("head", 1, {0, 0, 10}), FixtureBone("tail", 0, {-5, 0, 5})};
  for (MdlBone& b : d.bones) b.rotationScale = {0.0001f, 0.0001f, 0.0001f};
  JiggleBoneRecord j{};
  j.flags = kJiggleFlexible;
  j.length = 12;
  j.tipMass = 1;
  j.yawStiffness = j.pitchStiffness = 50;
  d.bones[3].jiggle = j;
  d.textures = {{"skin"}, {"metal"}};
  d.cdTextures = {"models/kwtest/"};
  d.skinFamilies = {{0, 1}, {1, 1}};
  MdlMesh skin;
  skin.material = 0;
  skin.vertices = {MakeVertex({0, 0, 0}, {0, 0, 1}, 0, 0, {{0, 1.0f}}),
                   MakeVertex({10, 0, 0}, {0, 0, 1}, 1, 0, {{0, 0.6f}, {1, 0.4f}}),
                   MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{1, 1.0f}}),
                   MakeVertex({10, 10, 0}, {0, 0, 1}, 1, 1, {{2, 1.0f}})};
  skin.triangles = {{0, 1, 2}, {1, 3, 2}};
  MdlMesh metal;
  metal.material = 1;
  metal.vertices = {MakeVertex({0, 0, 20}, {1, 0, 0}, 0.5f, 0.5f, {{2, 1.0f}}),
                    MakeVertex({0, 5, 20}, {1, 0, 0}, 0.25f, 0.5f, {{2, 1.0f}}),
                    MakeVertex({0, 0, 25}, {1, 0, 0}, 0.5f, 0.75f, {{2, 1.0f}})};
  metal.triangles = {{0, 1, 2}};
  MdlEyeball eye;
  eye.name = "eye_left";
  eye.bone = 2;
  eye.origin = {1, 2, 3};
  eye.radius = 0.5f;
  d.bodyParts = {MdlBodyPart{
      .name = "body",
      .models = {MdlModel{.name = "body", .meshes = {skin, metal}, .eyeballs = {eye}}}}};
  d.attachments = {MdlAttachment{
      .name = "muzzle", .bone = 2, .matrix = {{{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}}}}};
  d.hitboxSets = {{"default", {{1, 0, {-2, -2, 0}, {2, 2, 10}, ""}}}};
  d.poseParameters = {MdlPoseParameter{.name = "aim", .start = -45, .end = 45}};
  d.ikChains = {{"leg", 0, {{1, {0, 1, 0}}, {2, {}}}}};
  d.includeModels = {{"", "models/kwtest/anims.mdl"}};
  d.flexDescs = {"smile", "frown"};
  d.flexControllers = {MdlFlexController{.name = "smile"}, MdlFlexController{.name = "frown"}};
  d.flexRules = {
      MdlFlexRule{0, {{kFlexOpFetchController, 0, 0}}},
      MdlFlexRule{
          1,
          {{kFlexOpFetchController, 1, 0}, {kFlexOpConstant, 0, 0.5f}, {kFlexOpMultiply, 0, 0}}}};
  d.mouths = {MdlMouth{2, {1, 0, 0}, 0}};
  d.flags = 0x10000;
  const float boxes[12] = {-16, -16, 0, 16, 16, 72, -20, -20, -1, 20, 20, 80};
  std::copy(boxes, boxes + 12, d.hullAndViewBounds);
  d.eyePosition = {0, 0, 64};
  d.keyValues = "mdlkeyvalue\n{\nprop_data\n{\n\"base\" \"metal.small\"\n}\n}\n";

  MdlAnimation idle, walk;
  idle.name = "@idle";
  idle.frameCount = 5;
  idle.data.bones = {FixtureBoneAnim(0, 5, 1), FixtureBoneAnim(2, 5, 7)};
  IkRuleRecord touch{};
  touch.type = kIkSelf;
  touch.bone = 2;
  touch.tail = touch.end = 1;
  idle.ikRules = {{touch, ""}};
  walk.name = "walk";
  walk.frameCount = 5;
  walk.data.bones = {FixtureBoneAnim(1, 5, 3)};
  MovementRecord move{};
  move.endFrame = 4;
  move.motionFlags = kMotionLX;
  move.v0 = move.v1 = 25;
  move.position = {100, 0, 0};
  walk.movements = {move};
  d.animations = {idle, walk};
  MdlSequence s0, s1;
  s0.label = "idle";
  s0.activityName = "ACT_IDLE";
  s0.activityWeight = 1;
  s0.animations = {0};
  s0.events = {MdlEvent{.cycle = 0.5f, .event = 5004, .options = "step"}};
  s0.ikLocks = {IkLockRecord{0, 1.0f, 0.0f, 0, {}}};
  s0.keyValues = "mdlkeyvalue\n{\ntags loop\n}\n";
  s1.label = "walk";
  s1.flags = kSequenceLooping;
  s1.animations = {1};
  s1.layers = {AutoLayerRecord{0, 0, kLayerCrossFade, 0.2f, 0.4f, 0.6f, 0.8f}};
  d.sequences = {s0, s1};

  PhyDescription phy;
  phy.solids = {PhySolid{.hulls = {BoxHull({-4, -4, 0}, {4, 4, 20})}}};
  phy.text =
      "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n\"mass\" \"40.000000\"\n"
      "\"surfaceprop\" \"metal\"\n}\n"
      "editparams {\n\"rootname\" \"\"\n\"totalmass\" \"40.000000\"\n}\n";
  f.phy = phy;
  return f;
}

// Writes the fixture into `folder` as <base>.mdl (and .phy); returns the .mdl path.
inline std::string WriteDiffFixture(const DiffFixture& f, const TempDir& dir,
                                    const std::string& base) {
  const std::string folder = dir.File(base);
  std::filesystem::create_directories(folder);
  const std::string mdl = WriteModel(f.model, folder, base);
  if (f.phy) WritePhyFile(*f.phy, folder, base);
  return mdl;
}

inline DiffReport DiffFixtures(const DiffFixture& a, const DiffFixture& b,
                               const DiffOptions& options = {}) {
  TempDir dir;
  Result<DiffReport> report =
      DiffModelFiles(WriteDiffFixture(a, dir, "a"), WriteDiffFixture(b, dir, "b"), options);
  return report ? *report : DiffReport{};
}

inline std::set<std::string> PropertiesOf(const DiffReport& r) {
  std::set<std::string> out;
  for (const PropertyDiff& d : r.properties) out.insert(d.property);
  return out;
}

}  // namespace kw::test
