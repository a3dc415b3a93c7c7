// The sweep corpus: a handful of written models, each leaning on other records (meshes and
// strips, levels of detail, flexes and eyes, every kind of animation data, block files of two
// versions, the QC tables, a collision model), and the real models when they are there, with
// their collision models where they have one.
#include "HostileCorpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/Paths.h"
#include "decompiler/format/AnimationData.h"
#include "decompiler/phy/PhyFixtures.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {
namespace {

// A unit square from x to x + 1, so quads at x = 0 and x = 3 do not overlap. The third vertex is
// shared half and half between bone 0 and secondBone and the fourth hangs on secondBone alone, so
// the caller's skeleton must hold that bone.
MdlMesh Quad(float x, int material, int secondBone) {
  MdlMesh mesh;
  mesh.material = material;
  mesh.vertices = {MakeVertex({x, 0, 0}), MakeVertex({x + 1, 0, 0}, {0, 0, 1}, 1, 0),
                   MakeVertex({x, 1, 0}, {0, 1, 0}, 0, 1, {{0, 0.5f}, {secondBone, 0.5f}}),
                   MakeVertex({x + 1, 1, 0}, {1, 0, 0}, 1, 1, {{secondBone, 1.0f}})};
  // Both triangles share the edge 1-2 and run counter-clockwise seen from +z.
  mesh.triangles = {{0, 1, 2}, {1, 3, 2}};
  return mesh;
}

std::vector<MdlBone> Skeleton(int count) {
  std::vector<MdlBone> bones;
  for (int b = 0; b < count; ++b)
    bones.push_back(MdlBone{.name = "bone" + std::to_string(b),
                            .parent = b - 1,
                            .position = {static_cast<float>(b) * 1.5f, 0.25f, 0},
                            .rotation = {0.1f * static_cast<float>(b), 0, 0.2f},
                            .positionScale = {0.01f, 0.01f, 0.01f},
                            .rotationScale = {0.001f, 0.001f, 0.001f}});
  return bones;
}

// Two body parts, one of two models; skins, hit boxes, attachments and the other QC tables.
ModelDescription MeshesAndTables() {
  // The tables refer to each other by index, so a shorter list of bones or textures must be
  // followed by changes below: the hat's quad and the IK chain use bone 2, the last of the three.
  ModelDescription d;
  d.name = "corpus/tables.mdl";
  d.bones = Skeleton(3);
  d.textures = {{"skin"}, {"cloth"}, {"skin_red"}};
  d.cdTextures = {"models/corpus/", "models/shared/"};
  // One row per skin, one column per mesh material. The second row swaps texture 0 for texture 2
  // (skin_red) and keeps cloth.
  d.skinFamilies = {{0, 1}, {2, 1}};
  // The hat's first choice has no meshes, and its second has a backslash in its name, so an empty
  // model and a name with a folder in it both pass through the job.
  d.bodyParts = {
      MdlBodyPart{.name = "body",
                  .models = {MdlModel{.name = "body", .meshes = {Quad(0, 0, 1), Quad(3, 1, 2)}}}},
      MdlBodyPart{.name = "hat",
                  .models = {MdlModel{.name = "blank"},
                             MdlModel{.name = "sub\\hat", .meshes = {Quad(5, 1, 2)}}}}};
  d.hitboxSets = {{"default", {{1, 2, {-1.5f, -2, -3}, {1, 2, 3.25f}, "box"}, {2, 0, {}, {}, ""}}}};
  d.attachments = {{"muzzle", 0, 1, kIdentity3x4}};
  d.includeModels = {{"", "models/corpus/shared.mdl"}};
  d.keyValues = "mdlkeyvalue\n{\nprop_data {\n\"base\" \"Wood.Small\"\n}\n}\n";
  d.ikChains = {MdlIkChain{.name = "leg", .links = {{.bone = 0}, {.bone = 1}, {.bone = 2}}}};
  d.nodeNames = {"stand", "crouch"};
  d.surfaceProp = "metal";
  d.eyePosition = {0, 0, 64};
  d.illumPosition = {1, 2, 3};
  d.animations = {MdlAnimation{.name = "idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle", .activityName = "ACT_IDLE", .activityWeight = 1}};
  return d;
}

// Version 49: strips and triangle lists over levels of detail with a shadow level, and the long
// strip group layout.
ModelDescription StripsAndLods() {
  ModelDescription d;
  d.version = 49;
  d.name = "corpus/strips.mdl";
  d.bones = Skeleton(2);
  d.textures = {{"metal"}};
  MdlMesh mesh;
  for (int i = 0; i < 8; ++i) {
    const int column = i % 4, row = i / 4;  // two rows of four
    mesh.vertices.push_back(MakeVertex({float(column), float(row), 0}, {0, 0, 1},
                                       0.25f * static_cast<float>(i), 0.5f, {{i % 2, 1.0f}}));
  }
  MdlStripGroup list{.meshVertices = {0, 1, 2, 3, 4, 5, 6, 7}, .indices = {0, 1, 4, 1, 5, 4}};
  MdlStripGroup strip{.meshVertices = {0, 1, 2, 3, 4, 5, 6, 7},
                      .indices = {0, 4, 1, 5, 2, 6, 3, 7},
                      .strips = {MdlStrip{.indexOffset = 0,
                                          .indexCount = 8,
                                          .vertexOffset = 0,
                                          .vertexCount = 8,
                                          .flags = kStripIsTriangleStrip}}};
  MdlLod full{.switchPoint = 0, .meshes = {MdlStripMesh{.groups = {list, strip}}}};
  MdlLod lower{.switchPoint = 12.5f, .meshes = {MdlStripMesh{.groups = {list}}}};
  MdlLod shadow{.switchPoint = -1.0f, .meshes = {MdlStripMesh{.groups = {list}}}};
  d.bodyParts = {MdlBodyPart{
      .name = "studio",
      .models = {MdlModel{.name = "pipe", .meshes = {mesh}, .lods = {full, lower, shadow}}}}};
  return d;
}

// Flexes on a mesh, an eyeball with its lids, a mouth, controllers and rule expressions.
ModelDescription FlexedFace() {
  ModelDescription d;
  d.name = "corpus/face.mdl";
  d.bones = {MdlBone{.name = "root", .position = {1, 2, 3}}, MdlBone{.name = "head", .parent = 0}};
  d.textures = {{"skin"}, {"iris"}};
  // Rules, mesh flexes, the mouth and the eyelids name these by position, so a new name belongs at
  // the end.
  d.flexDescs = {"eye_lower", "eye_upper", "smileL", "smileR", "open", "helper"};
  d.flexControllers = {{.type = "default", .name = "jaw", .min = 0, .max = 1},
                       {.type = "eyelid", .name = "blink", .min = -1, .max = 2}};
  // Operations are in postfix order. The middle rule pushes controller 0, pushes 0.5 and
  // multiplies, so a jaw of 1 gives "open" 0.5. Flex 5 has a rule but moves no vertex of the mesh.
  d.flexRules = {{.flex = 5, .ops = {{.op = kFlexOpFetchController, .index = 1}}},
                 {.flex = 4,
                  .ops = {{.op = kFlexOpFetchController, .index = 0},
                          {.op = kFlexOpConstant, .value = 0.5f},
                          {.op = kFlexOpMultiply}}},
                 {.flex = 3, .ops = {{.op = kFlexOpFetchController, .index = 0}}}};
  d.mouths = {{.bone = 0, .forward = {0, 1, 0}, .flexDesc = 4}};
  MdlMesh mesh = Quad(0, 0, 1);
  // The first flex is a pair: one set of vertex changes serves both smileL and smileR. The vertex
  // indices count within this mesh and must stay below Quad's four.
  mesh.flexes = {
      {.flexDesc = 2, .flexPair = 3, .vertAnims = {{.index = 1, .delta = {1, 0, 0}}}},
      {.flexDesc = 4,
       .vertAnims = {{.index = 2, .delta = {0, 0, 0.5f}}, {.index = 3, .normalDelta = {0, 1, 0}}}}};
  MdlEyeball eye;
  eye.bone = 1;
  eye.origin = {0.5f, 0, 60};
  eye.irisTexture = 1;
  eye.lowerLidFlexDesc = 0;
  eye.upperLidFlexDesc = 1;
  eye.upperTarget[0] = 0.1f, eye.upperTarget[1] = 0.2f, eye.upperTarget[2] = 0.3f;
  // Only the first slot of each lid is set; the others keep the defaults of MdlEyeball.
  eye.upperFlexDesc[0] = 1, eye.lowerFlexDesc[0] = 0;
  d.bodyParts = {MdlBodyPart{
      .name = "head", .models = {MdlModel{.name = "face", .meshes = {mesh}, .eyeballs = {eye}}}}};
  return d;
}

// Frame f of an axis holds (f * (axis + 1) % 7) * scale: with scale 40, frame 4 of the third axis
// is 12 % 7 = 5, so 200. The axes thus differ and the values repeat every seven frames. The
// largest is 6 * scale, which must fit in int16_t.
MdlAxisStreams Streams(int frames, int scale) {
  MdlAxisStreams streams;
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<int16_t> values;
    for (int f = 0; f < frames; ++f) values.push_back(int16_t((f * (axis + 1) % 7) * scale));
    streams[axis] = StreamOf(values);
  }
  streams[1] = std::nullopt;  // an axis without a stream
  return streams;
}

// Every kind of bone data (packed rotations of 48 and 64 bits, value streams, raw positions),
// a delta animation, an animation in sections, sequences with events, blends and pose keys.
ModelDescription Animations() {
  // Sequences pick animations by their place in d.animations: 0 raw, 1 walk, 2 @gesture, 3 long.
  // Bone numbers go up to 3, the last of the four made here.
  ModelDescription d;
  d.name = "corpus/anims.mdl";
  d.bones = Skeleton(4);
  d.poseParameters = {{.name = "move_x", .start = -1, .end = 1},
                      {.name = "move_y", .start = 0, .end = 360, .loop = 360}};
  MdlAnimation raw{.name = "raw", .frameCount = 1};
  raw.data.bones = {MdlBoneAnim{.bone = 0,
                                .rawRotation48 = PackQuat48(0.1f, 0.2f, 0.3f, false),
                                .rawPosition = std::array<uint16_t, 3>{EncodeHalf(1), EncodeHalf(2),
                                                                       EncodeHalf(-3)}},
                    MdlBoneAnim{.bone = 2, .rawRotation64 = PackQuat64(0.5f, -0.5f, 0.1f, true)}};
  MdlAnimation walk{.name = "walk", .flags = kAnimationLooping, .frameCount = 12};
  walk.data.bones = {
      MdlBoneAnim{.bone = 1, .rotationStreams = Streams(12, 40), .positionStreams = Streams(12, 9)},
      MdlBoneAnim{.bone = 3, .rotationStreams = Streams(12, 100)}};
  MdlAnimation delta{.name = "@gesture", .flags = kAnimationDelta, .frameCount = 3};
  delta.data.bones = {
      MdlBoneAnim{.bone = 1, .rotationStreams = Streams(3, 70), .extraFlags = kBoneAnimDelta}};
  MdlAnimation long_{.name = "long", .frameCount = 21, .sectionFrames = 10};
  // 21 / 10 + 2 makes four sections, one more than the three that 21 frames fill. Each stream has
  // 11 values, one past the ten frames of its section. The section number also picks the bone, so
  // the sections differ in content.
  for (int s = 0; s < 21 / 10 + 2; ++s)
    long_.sections.push_back(
        MdlAnimData{0, {MdlBoneAnim{.bone = uint8_t(s % 4), .rotationStreams = Streams(11, 30)}}});
  d.animations = {raw, walk, delta, long_};
  d.sequences = {
      MdlSequence{.label = "idle", .animations = {0}},
      MdlSequence{
          .label = "walk",
          .activityName = "ACT_WALK",
          .flags = kSequenceLooping,
          .events = {MdlEvent{.cycle = 0.5f, .event = 5004, .options = "step"},
                     MdlEvent{.cycle = 1.0f, .event = 1, .type = 1 << 10, .name = "AE_FOOTSTEP"}}},
      MdlSequence{.label = "gesture", .flags = kSequenceDelta, .animations = {2}},
      MdlSequence{.label = "blend",
                  .groupSize0 = 2,
                  .groupSize1 = 2,
                  .animations = {1, 3, 0, 1},
                  .paramIndex0 = 0,
                  .paramIndex1 = 1,
                  .paramStart0 = -1,
                  .paramStart1 = 0,
                  .paramEnd0 = 1,
                  .paramEnd1 = 360,
                  .poseKeys = {-1, 1, 0, 360}},
      MdlSequence{.label = "long", .animations = {3}}};
  // Gives "walk" its animation, which the initializer above leaves out. The index is the
  // sequence's place in the list, so a sequence put in before it would need this line changed.
  d.sequences[1].animations = {1};
  return d;
}

// Animations whose data lies in an animation block file of the given version (45 is converted
// on loading).
ModelDescription Blocks(int aniVersion) {
  // The model itself keeps its default version; only the block file takes aniVersion. The number
  // is also part of the block file's name, so the two variants do not share one.
  ModelDescription d;
  d.name = "corpus/blocks.mdl";
  d.bones = Skeleton(3);
  d.animBlockName = "models/corpus/blocks" + std::to_string(aniVersion) + ".ani";
  d.ani.version = aniVersion;
  MdlAnimation run{.name = "run", .frameCount = 21, .sectionFrames = 10};
  // One block for each of the four sections that 21 frames in tens need. Block 2 serves two
  // sections in a row and block 1 is returned to at the end. The block number doubles as the bone
  // number, so it must stay below the three bones. "jump" also lies in block 1, without sections.
  const int32_t blocks[] = {1, 2, 2, 1};
  for (int32_t block : blocks)
    run.sections.push_back(MdlAnimData{
        block, {MdlBoneAnim{.bone = uint8_t(block), .rotationStreams = Streams(11, 50)}}});
  MdlAnimation jump{.name = "jump",
                    .frameCount = 5,
                    .data = {1, {MdlBoneAnim{.bone = 0, .positionStreams = Streams(5, 20)}}}};
  d.animations = {run, jump};
  d.sequences = {MdlSequence{.label = "run", .animations = {0}},
                 MdlSequence{.label = "jump", .animations = {1}}};
  return d;
}

// The records behind procedural bones, IK rules and locks, layers, sequence key values, motion
// extraction, header flags and boxes.
ModelDescription Rigging() {
  ModelDescription d;
  d.name = "corpus/rigging.mdl";
  d.bones = Skeleton(4);
  JiggleBoneRecord jiggle{};
  jiggle.flags = kJiggleFlexible | kJiggleYawConstraint | kJiggleBaseSpring;
  jiggle.length = 10;
  d.bones[3].jiggle = jiggle;
  QuatInterpTriggerRecord trigger{};
  trigger.inverseTolerance = 0.5f;
  trigger.trigger = trigger.rotation = {0, 0, 0, 1};
  d.bones[2].quatInterp = MdlBone::QuatInterp{1, {trigger, trigger}};
  d.ikChains = {{"leg", 0, {{0, {0, 1, 0}}, {1, {}}, {2, {}}}}};
  d.ikAutoPlayLocks = {IkLockRecord{0, 1, 0.5f, 0, {}}};
  d.attachments = {{.name = "grip", .bone = 1}};
  d.flags = 0x4 | 0x10000;
  d.hullAndViewBounds[3] = d.hullAndViewBounds[4] = d.hullAndViewBounds[5] = 8;
  MdlAnimation walk{.name = "walk", .frameCount = 5};
  IkRuleRecord footstep{};
  footstep.type = kIkGround;
  footstep.end = 1;
  IkRuleRecord attach = footstep;
  attach.type = kIkAttachment;
  walk.ikRules = {{footstep, ""}, {attach, "grip"}};
  MovementRecord move{};
  move.endFrame = 4;
  move.motionFlags = kMotionLX;
  move.position = {10, 0, 0};
  walk.movements = {move};
  d.animations = {walk, MdlAnimation{.name = "@wave", .frameCount = 3}};
  MdlSequence walkSeq{.label = "walk", .animations = {0}};
  walkSeq.ikLocks = {IkLockRecord{0, 1, 0, 0, {}}};
  walkSeq.layers = {AutoLayerRecord{1, 0, kLayerCrossFade, 0.25f, 0.5f, 0.5f, 0.75f}};
  walkSeq.keyValues = "mdlkeyvalue\n{\ntags loop }\n";
  d.sequences = {walkSeq, MdlSequence{.label = "wave", .animations = {1}}};
  return d;
}

CorpusModel FromDescription(const std::string& name, const ModelDescription& d,
                            const std::vector<uint8_t>& collision = {}) {
  ModelFileSet images = BuildModelFiles(d);
  CorpusModel model{name, {{"mdl", name + ".mdl", images.mdl}}};
  if (!images.vvd.empty()) model.files.push_back({"vvd", name + ".vvd", images.vvd});
  if (!images.vtx.empty()) model.files.push_back({"vtx", name + ".dx90.vtx", images.vtx});
  if (!images.ani.empty())
    model.files.push_back({"ani", std::string(FileNamePart(d.animBlockName)), images.ani});
  if (!collision.empty()) model.files.push_back({"phy", name + ".phy", collision});
  return model;
}

// Goes through ReadFile's string; the conversion from char keeps each byte's bits, so 0xFF stays
// 255.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::string text = ReadFile(path.string());
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The length is checked first because the subtraction is unsigned: a text shorter than the tail
// would wrap to a huge position and compare would throw. Case matters, so ".MDL" does not match
// ".mdl".
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// For a written model this is also the number of variants one sweep runs, since every byte gives
// one cut and one change.
uint64_t CorpusModel::TotalBytes() const {
  uint64_t total = 0;
  for (const CorpusFile& file : files) total += file.bytes.size();
  return total;
}

// Builds each model anew, in the order of WrittenModelNames().
std::vector<CorpusModel> WrittenCorpus() {
  std::vector<CorpusModel> corpus;
  for (const std::string& name : WrittenModelNames()) corpus.push_back(WrittenModel(name));
  return corpus;
}

std::vector<std::string> WrittenModelNames() {
  return {"tables", "strips", "face", "anims", "blocks48", "blocks45", "rigging"};
}

CorpusModel WrittenModel(const std::string& name) {
  if (name == "tables") return FromDescription(name, MeshesAndTables());
  if (name == "strips") return FromDescription(name, StripsAndLods());
  if (name == "face") return FromDescription(name, FlexedFace());
  if (name == "anims") return FromDescription(name, Animations());
  if (name == "blocks48") return FromDescription(name, Blocks(48));
  if (name == "rigging") return FromDescription(name, Rigging(), BuildPhyImage(OneSolidProp()));
  return FromDescription(name, Blocks(45));
}

// Gives an empty list when the folder is not there; the real sweep then registers a single case
// that skips itself.
std::vector<std::string> RealModelPaths() {
  std::vector<std::string> mdls;
  // The tests are listed by running the program at build time, without the test environment:
  // the folder CMake knows stands in then.
  const char* root = std::getenv("KW_SHARED_MODELS");
  // The environment wins when the variable is set.
  if (!root) root = KW_SHARED_MODELS_AT_BUILD;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return mdls;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
    if (entry.is_regular_file() && EndsWith(entry.path().string(), ".mdl"))
      mdls.push_back(entry.path().string());
  // Directory order is unspecified; sorting keeps the cases in the same order between listing and
  // running.
  std::sort(mdls.begin(), mdls.end());
  return mdls;
}

CorpusModel RealModel(const std::string& mdlPath) {
  const std::filesystem::path mdl(mdlPath);
  const std::string base = mdl.stem().string();
  const std::filesystem::path folder = mdl.parent_path();
  CorpusModel model{folder.filename().string(), {{"mdl", base + ".mdl", Bytes(mdl)}}};
  if (std::filesystem::exists(folder / (base + ".vvd")))
    model.files.push_back({"vvd", base + ".vvd", Bytes(folder / (base + ".vvd"))});
  // The first strip file the loader would pick.
  for (const char* strip : {".dx80.vtx", ".vtx", ".dx90.vtx", ".sw.vtx"}) {
    if (!std::filesystem::exists(folder / (base + strip))) continue;
    model.files.push_back({"vtx", base + strip, Bytes(folder / (base + strip))});
    break;
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (EndsWith(entry.path().string(), ".ani"))
      model.files.push_back({"ani", entry.path().filename().string(), Bytes(entry.path())});
  if (std::filesystem::exists(folder / (base + ".phy")))
    model.files.push_back({"phy", base + ".phy", Bytes(folder / (base + ".phy"))});
  return model;
}

}  // namespace kw::test
