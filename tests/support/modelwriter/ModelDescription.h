// A description of a compiled model for tests: what BuildModelFiles turns into .mdl, .vvd, strip
// (.vtx) and animation block (.ani) images. Every field has a default, so a test states only the
// few records its case is about.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decompiler/format/ModelRecords.h"
#include "decompiler/format/RigRecords.h"
#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StripFile.h"
#include "decompiler/format/VertexFile.h"

namespace kw::test {

inline constexpr Matrix3x4f kIdentity3x4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

struct MdlBone {
  std::string name = "bone";
  int parent = -1;
  Vec3f position{0, 0, 0};
  Quat4f quaternion{0, 0, 0, 1};
  Vec3f rotation{0, 0, 0};
  Vec3f positionScale{1, 1, 1};
  Vec3f rotationScale{1, 1, 1};
  Matrix3x4f poseToBone = kIdentity3x4;
  Quat4f alignment{0, 0, 0, 1};
  int32_t flags = 0;
  std::string surfaceProp;  // empty: none (offset 0)
  int32_t contents = 0;
  // A procedural rule (at most one; written by MdlRiggingWriter.cpp).
  std::optional<JiggleBoneRecord> jiggle;
  struct QuatInterp {
    int32_t control = 0;
    std::vector<QuatInterpTriggerRecord> triggers;
  };
  std::optional<QuatInterp> quatInterp;
  std::optional<AimAtBoneRecord> aimAt;  // kProcAimAtBone, or aimAtAttachment
  bool aimAtAttachment = false;
  int32_t procType = 0;  // a type without a rule of its own (e.g. kProcAxisInterp); 0: none
};

// --- meshes, strips, flexes ---

struct MdlVertAnim {
  uint16_t index = 0;          // vertex number within the mesh
  Vec3f delta{0, 0, 0};        // stored as halves
  Vec3f normalDelta{0, 0, 0};  // stored as halves
  uint8_t speed = 255, side = 0;
};

struct MdlFlex {
  int32_t flexDesc = 0;
  float targets[4] = {0, 0, 1, 1};
  int32_t flexPair = 0;
  std::vector<MdlVertAnim> vertAnims;
};

struct MdlStrip {
  int32_t indexOffset = 0, indexCount = 0;
  int32_t vertexOffset = 0, vertexCount = 0;
  uint8_t flags = 0;  // kStripIsTriangleStrip for a strip
};

struct MdlStripGroup {
  std::vector<uint16_t> meshVertices;  // one StripVertex per entry (its meshVertex)
  std::vector<uint16_t> indices;       // into meshVertices
  std::vector<MdlStrip> strips;        // empty: one triangle list over all indices
  uint8_t flags = 0;
};

struct MdlStripMesh {
  std::vector<MdlStripGroup> groups;
  uint8_t flags = 0;
};

struct MdlLod {
  float switchPoint = 0.0f;  // -1.0 for a shadow level
  std::vector<MdlStripMesh> meshes;
};

struct MdlMesh {
  int32_t material = 0;
  std::vector<StudioVertex> vertices;
  // Triangles over `vertices`; used for level 0 when the model states no levels of its own.
  std::vector<std::array<uint16_t, 3>> triangles;
  std::vector<MdlFlex> flexes;
  int32_t materialType = 0, materialParam = 0, meshId = 0;
};

struct MdlEyeball {
  std::string name = "eye";
  int32_t bone = 0;
  Vec3f origin{0, 0, 0};
  float zOffset = 0, radius = 1;
  Vec3f up{0, 0, 1}, forward{1, 0, 0};
  int32_t texture = 0, irisTexture = 0;
  float irisScale = 1;
  int32_t upperFlexDesc[3] = {-1, -1, -1}, lowerFlexDesc[3] = {-1, -1, -1};
  float upperTarget[3] = {0, 0, 0}, lowerTarget[3] = {0, 0, 0};
  int32_t upperLidFlexDesc = -1, lowerLidFlexDesc = -1;
};

struct MdlModel {
  std::string name = "body";  // stored in char[64]
  std::vector<MdlMesh> meshes;
  std::vector<MdlEyeball> eyeballs;
  // Strip data per level of detail; empty: one level built from the meshes' triangles.
  std::vector<MdlLod> lods;
  float boundingRadius = 0;
};

struct MdlBodyPart {
  std::string name = "body";
  int32_t base = 1;
  std::vector<MdlModel> models;
};

// --- animations ---

// One run of a compressed value stream: `values` are stored, the run covers runLength frames.
struct MdlRun {
  std::vector<int16_t> values;
  uint8_t runLength = 0;
};
using MdlStream = std::vector<MdlRun>;
// Frame-by-frame values packed into runs of up to 255 frames, one value stored per frame.
MdlStream StreamOf(const std::vector<int16_t>& perFrame);

using MdlAxisStreams = std::array<std::optional<MdlStream>, 3>;  // nullopt: no stream (offset 0)

struct MdlBoneAnim {
  uint8_t bone = 0;
  std::optional<std::array<uint16_t, 3>> rawRotation48;  // flag 0x02
  std::optional<uint64_t> rawRotation64;                 // flag 0x20
  std::optional<MdlAxisStreams> rotationStreams;         // flag 0x08
  std::optional<MdlAxisStreams> positionStreams;         // flag 0x04
  std::optional<std::array<uint16_t, 3>> rawPosition;    // flag 0x01 (halves)
  uint8_t extraFlags = 0;  // e.g. kBoneAnimDelta, or bits set without their data
};

// Where one animation's (or one section's) per-bone data lies.
struct MdlAnimData {
  int32_t block = 0;               // 0: model file, -1: none, n > 0: block n of the block file
  std::vector<MdlBoneAnim> bones;  // sorted by bone; empty: one record for no bone
};

struct MdlAnimation {
  std::string name = "anim";
  float fps = 30;
  int32_t flags = 0;
  int32_t frameCount = 1;
  MdlAnimData data;
  int32_t sectionFrames = 0;
  std::vector<MdlAnimData> sections;  // frameCount / sectionFrames + 2 entries when split
  int16_t zeroFrameSpan = 0, zeroFrameCount = 0;
  int32_t zeroFrameOffset = 0;
  // IK rules (attachmentNameOffset is filled from the name) and movement records.
  struct IkRule {
    IkRuleRecord record{};
    std::string attachment;
  };
  std::vector<IkRule> ikRules;
  std::vector<MovementRecord> movements;
};

struct MdlEvent {
  float cycle = 0;
  int32_t event = 0;
  int32_t type = 0;
  std::string options;  // char[64]
  std::string name;
  // No name offset at all (0), as the compiler writes a numbered event: the name is not written.
  bool nameOffsetZero = false;
};

struct MdlSequence {
  std::string label = "idle";
  std::string activityName;
  int32_t flags = 0, activity = 0, activityWeight = 0;
  std::vector<MdlEvent> events;
  int32_t blendCount = 1;
  int32_t groupSize0 = 1, groupSize1 = 1;
  std::vector<int16_t> animations = {0};  // groupSize0 x groupSize1, column x fastest
  int32_t paramIndex0 = -1, paramIndex1 = -1;
  float paramStart0 = 0, paramStart1 = 0, paramEnd0 = 0, paramEnd1 = 0;
  int32_t paramParent = -1;
  float fadeInTime = 0.2f, fadeOutTime = 0.2f;
  int32_t entryNode = 0, exitNode = 0, nodeFlags = 0;
  std::vector<float> poseKeys;  // empty: no pose key table
  std::vector<IkLockRecord> ikLocks;
  std::vector<AutoLayerRecord> layers;
  std::optional<std::string> keyValues;  // stored with a terminating zero
  Vec3f boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
};

// --- the rest ---

struct MdlTexture {
  std::string name = "material";
  int32_t flags = 0;
};

struct MdlHitbox {
  int32_t bone = 0, group = 0;
  Vec3f boundsMin{-1, -1, -1}, boundsMax{1, 1, 1};
  std::string name;
};
struct MdlHitboxSet {
  std::string name = "default";
  std::vector<MdlHitbox> hitboxes;
};

struct MdlAttachment {
  std::string name = "attach";
  int32_t flags = 0, bone = 0;
  Matrix3x4f matrix = kIdentity3x4;
};

struct MdlFlexController {
  std::string type = "default";
  std::string name = "controller";
  float min = 0, max = 1;
};

struct MdlFlexOp {
  int32_t op = kFlexOpConstant;
  int32_t index = 0;  // for controller and flex operations
  float value = 0;    // for constants
};
struct MdlFlexRule {
  int32_t flex = 0;
  std::vector<MdlFlexOp> ops;
};

struct MdlMouth {
  int32_t bone = 0;
  Vec3f forward{1, 0, 0};
  int32_t flexDesc = 0;
};

struct MdlPoseParameter {
  std::string name = "pose";
  int32_t flags = 0;
  float start = 0, end = 1, loop = 0;
};

struct MdlIkLink {
  int32_t bone = 0;
  Vec3f kneeDirection{0, 0, 0};
};
struct MdlIkChain {
  std::string name = "chain";
  int32_t linkType = 0;
  std::vector<MdlIkLink> links;
};

struct MdlIncludeModel {
  std::string label;
  std::string name;
};

struct VvdOptions {
  char id[4] = {'I', 'D', 'S', 'V'};
  int32_t version = 4;
  std::vector<VertexFixupRecord> fixups;
  // The vertex array as stored; empty: the meshes' vertices in order (what fixups rebuild).
  std::vector<StudioVertex> storedVertices;
};

struct VtxOptions {
  int32_t version = 7;
  int32_t lodCount = 0;          // 0: the most levels any model states (at least 1)
  int64_t stripGroupStride = 0;  // 0: 33 for model version 49, else 25
};

struct AniOptions {
  int32_t version = 48;
  // The block file's own animation records (the conversion rewrites them).
  std::vector<AnimationRecord> animations;
};

struct ModelDescription {
  int32_t version = 48;
  std::string name = "test/model.mdl";
  Vec3f eyePosition{0, 0, 0}, illumPosition{0, 0, 0};
  std::vector<MdlBone> bones = {MdlBone{}};
  std::vector<MdlHitboxSet> hitboxSets;
  std::vector<MdlAnimation> animations;
  std::vector<MdlSequence> sequences;
  std::vector<MdlTexture> textures;
  std::vector<std::string> cdTextures;
  // skinFamilies[f][r]: texture index of reference r in family f; empty: one family 0..n-1.
  std::vector<std::vector<int16_t>> skinFamilies;
  std::vector<MdlBodyPart> bodyParts;
  std::vector<MdlAttachment> attachments;
  std::vector<std::string> nodeNames;
  std::vector<std::string> flexDescs;
  std::vector<MdlFlexController> flexControllers;
  std::vector<MdlFlexRule> flexRules;
  std::vector<MdlIkChain> ikChains;
  std::vector<MdlMouth> mouths;
  std::vector<MdlPoseParameter> poseParameters;
  std::string surfaceProp = "default";
  int32_t contents = 0;                  // the header's
  std::optional<std::string> keyValues;  // stored with a terminating zero
  std::vector<MdlIncludeModel> includeModels;
  std::string animBlockName;  // e.g. "models/test.ani"; empty: no block file named
  int32_t flags = 0;
  float hullAndViewBounds[12] = {};  // hull min, max, then view min, max
  uint8_t constDirectionalLightDot = 0;
  float mass = 0.0f;  // the header's, which the compiler takes from the collision model
  std::vector<IkLockRecord> ikAutoPlayLocks;

  VvdOptions vvd;
  VtxOptions vtx;
  AniOptions ani;
};

}  // namespace kw::test
