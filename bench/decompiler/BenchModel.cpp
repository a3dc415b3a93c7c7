#include "BenchModel.h"

#include <cmath>

#include "support/modelwriter/ModelWriter.h"

namespace kw::bench {
namespace {

using namespace kw::test;

constexpr int kBones = 100;
constexpr int kAnimations = 150;
constexpr int kFrames = 60;
// Vertex numbers are stored in 16 bits, so a side may not exceed 256; 110 gives 12100 vertices per
// mesh.
constexpr int kGrid = 110;  // vertices per side of each mesh's grid
constexpr int kMeshes = 2;

// A grid of kGrid x kGrid vertices, two triangles per cell, weighted over two bones.
MdlMesh GridMesh(int meshIndex) {
  MdlMesh mesh;
  mesh.material = meshIndex;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      int bone = (x + y * kGrid) % kBones;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      mesh.vertices.push_back(MakeVertex({fx * 0.37f + static_cast<float>(meshIndex) * 40.0f,
                                          fy * 0.41f, std::sin(fx * 0.1f) * 3.0f},
                                         {0.0f, std::sin(fy * 0.05f), std::cos(fy * 0.05f)},
                                         fx / float(kGrid), fy / float(kGrid),
                                         {{bone, 0.625f}, {(bone + 1) % kBones, 0.375f}}));
    }
  return mesh;
}

// Every cell split into two triangles (step 1), or every other cell in both directions
// (step 2, a quarter of the triangles) for the lower level.
MdlStripGroup GridGroup(int step) {
  MdlStripGroup group;
  // The table maps each number to itself, so the indices below can be plain grid numbers. It lists
  // all vertices at either step.
  for (int i = 0; i < kGrid * kGrid; ++i) group.meshVertices.push_back(uint16_t(i));
  for (int y = 0; y + step < kGrid; y += step)
    for (int x = 0; x + step < kGrid; x += step) {
      // For the first cell, step 1 gives 0, 1, 110, 111 and step 2 gives 0, 2, 220, 222. Both
      // triangles wind the same way.
      uint16_t a = uint16_t(y * kGrid + x), b = uint16_t(a + step), c = uint16_t(a + step * kGrid),
               d = uint16_t(c + step);
      group.indices.insert(group.indices.end(), {a, b, c, b, d, c});
    }
  return group;
}

MdlAnimation AnimationOf(int n) {
  MdlAnimation anim;
  anim.name = "anim_" + std::to_string(n);
  anim.frameCount = kFrames;
  for (int b = 0; b < kBones; ++b) {
    MdlBoneAnim bone;
    bone.bone = uint8_t(b);
    MdlAxisStreams rotation, position;
    for (int axis = 0; axis < 3; ++axis) {
      std::vector<int16_t> r, p;
      for (int f = 0; f < kFrames; ++f) {
        r.push_back(int16_t(std::sin((f + n + b + axis) * 0.1) * 2000));
        // Runs from -200 to 76 with the present counts (59 * 3 + 99 - 200 = 76), and is the same
        // in every animation; only the rotations depend on n.
        p.push_back(int16_t((f * (axis + 1) + b) % 400 - 200));
      }
      rotation[axis] = StreamOf(r);
      position[axis] = StreamOf(p);
    }
    bone.rotationStreams = rotation;
    bone.positionStreams = position;
    anim.data.bones.push_back(bone);
  }
  return anim;
}

}  // namespace

ModelDescription LargeModel() {
  ModelDescription d;
  d.name = "bench/large.mdl";
  d.bones.clear();
  for (int b = 0; b < kBones; ++b) {
    MdlBone bone;
    bone.name = "bone" + std::to_string(b);
    bone.parent = b - 1;
    bone.position = {b == 0 ? 0.0f : 1.5f, 0.25f, 0.0f};
    bone.rotation = {0.01f * static_cast<float>(b), 0.0f, 0.02f};
    bone.rotationScale = {0.0001f, 0.0001f, 0.0001f};
    bone.positionScale = {0.01f, 0.01f, 0.01f};
    d.bones.push_back(bone);
  }
  d.textures = {{"skin"}, {"cloth"}};

  MdlModel model;
  model.name = "body";
  MdlLod full, lower;
  lower.switchPoint = 20.0f;
  for (int m = 0; m < kMeshes; ++m) {
    model.meshes.push_back(GridMesh(m));
    full.meshes.push_back(MdlStripMesh{.groups = {GridGroup(1)}});
    lower.meshes.push_back(MdlStripMesh{.groups = {GridGroup(2)}});
  }
  // A few flexes on the first mesh, and an eyeball so the model's flexes are exported.
  d.flexDescs = {"eye_lower", "eye_upper", "smileL", "smileR", "open"};
  for (int f = 2; f <= 4; ++f) {
    MdlFlex flex{.flexDesc = f, .flexPair = f == 2 ? 3 : 0};
    for (int v = 0; v < 3000; ++v)
      flex.vertAnims.push_back({.index = uint16_t(v * 3), .delta = {0.5f, 0.25f, 0.125f}});
    model.meshes[0].flexes.push_back(flex);
  }
  MdlEyeball eye;
  eye.lowerLidFlexDesc = 0;
  eye.upperLidFlexDesc = 1;
  model.eyeballs = {eye};
  model.lods = {full, lower};
  d.bodyParts = {MdlBodyPart{.name = "studio", .models = {model}}};
  d.flexControllers = {{.name = "jaw"}, {.name = "smile"}};
  d.flexRules = {{.flex = 4, .ops = {{.op = kFlexOpFetchController, .index = 0}}}};

  for (int a = 0; a < kAnimations; ++a) {
    d.animations.push_back(AnimationOf(a));
    MdlSequence seq;
    seq.label = "seq_" + std::to_string(a);
    seq.animations = {int16_t(a)};
    d.sequences.push_back(seq);
  }
  return d;
}

ModelDescription SharedAnimationModel() {
  ModelDescription d = LargeModel();
  d.name = "bench/shared.mdl";
  d.poseParameters = {MdlPoseParameter{.name = "move_x"}};
  for (int a = 0; a < 2 * kAnimations; ++a) {
    MdlSequence seq;
    seq.label = "blend_" + std::to_string(a);
    seq.blendCount = 2;
    seq.groupSize0 = 2;
    seq.animations = {int16_t(a % kAnimations), int16_t((a * 7 + 3) % kAnimations)};
    seq.paramIndex0 = 0;
    seq.paramEnd0 = 1.0f;
    d.sequences.push_back(seq);
  }
  for (int a = 0; a < kAnimations; ++a) {
    MdlSequence seq;
    seq.label = "gesture_" + std::to_string(a);
    seq.animations = {int16_t((a * 13) % kAnimations)};
    d.sequences.push_back(seq);
  }
  return d;
}

}  // namespace kw::bench
