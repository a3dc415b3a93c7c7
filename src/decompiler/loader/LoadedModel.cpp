// Record navigation over the model file: one small lookup per (record, table) pair, each checked
// against the image by ByteReader, plus the clamped lookups of animations and sequences.
#include "decompiler/loader/LoadedModel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "decompiler/loader/LoadedModelCaches.h"
#include "decompiler/loader/ModelFileSource.h"

namespace kw {
namespace {

// Farther than any cell of a table inside a file image (images stay far below 2^40 bytes).
constexpr int64_t kFarthestCell = int64_t{1} << 40;

}  // namespace

LoadedModel::LoadedModel() : caches_(std::make_unique<Caches>()), files_(LooseModelFiles()) {}
LoadedModel::~LoadedModel() = default;
LoadedModel::LoadedModel(LoadedModel&&) noexcept = default;
LoadedModel& LoadedModel::operator=(LoadedModel&&) noexcept = default;

namespace {

bool Unwritable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == '"' || u < 0x20 || u == 0x7F;
}

}  // namespace

std::string_view LoadedModel::WritableName(std::string_view stored) const {
  if (std::none_of(stored.begin(), stored.end(), Unwritable)) return stored;
  Caches& c = *caches_;
  std::lock_guard lock(c.namesMutex);
  auto found = c.writableNames.find(stored);
  if (found != c.writableNames.end()) return found->second;
  std::string written(stored);
  std::replace_if(written.begin(), written.end(), Unwritable, '_');
  c.nameChanges.push_back({std::string(stored), written});
  return c.writableNames.emplace(std::string(stored), std::move(written)).first->second;
}

std::vector<LoadedModel::NameChange> LoadedModel::TakeNameChanges() const {
  Caches& c = *caches_;
  std::lock_guard lock(c.namesMutex);
  return std::exchange(c.nameChanges, {});
}

std::string_view LoadedModel::ModelName() const {
  const char* name = header_.name;
  return WritableName(std::string_view(name, strnlen(name, sizeof header_.name)));
}

std::string_view LoadedModel::NameAt(int64_t pos) const {
  Result<std::string_view> name = modelFile_.ReadName(pos, "name");
  return name ? WritableName(*name) : std::string_view();
}

// --- skeleton, materials ---

Result<RecordArray<BoneRecord>> LoadedModel::Bones() const {
  // Header offsets count from the start of the file, so they go to Array as they are. The table is
  // looked up again on each call and nothing is cached, which is why a damaged table shows up as
  // an error at each use.
  return modelFile_.Array<BoneRecord>(header_.boneOffset, header_.boneCount, "bone table");
}

Result<Rec<BoneRecord>> LoadedModel::Bone(int64_t i) const {
  Result<RecordArray<BoneRecord>> bones = Bones();
  if (!bones) return bones.failure();
  return bones->At(i);
}

std::string_view LoadedModel::BoneName(int64_t i) const {
  Result<Rec<BoneRecord>> bone = Bone(i);
  return bone ? NameOf(*bone, (*bone)->nameOffset) : std::string_view();
}

Result<RecordArray<TextureRecord>> LoadedModel::Textures() const {
  return modelFile_.Array<TextureRecord>(header_.textureOffset, header_.textureCount,
                                         "texture table");
}

std::string_view LoadedModel::TextureName(int64_t i) const {
  Result<RecordArray<TextureRecord>> textures = Textures();
  // The range is tested by hand because operator[] gives back a plain record and has no way to
  // report a bad index.
  if (!textures || i < 0 || i >= textures->size()) return {};
  Rec<TextureRecord> t = (*textures)[i];
  return NameOf(t, t->nameOffset);
}

Result<RecordArray<int32_t>> LoadedModel::CdTextures() const {
  return modelFile_.Array<int32_t>(header_.cdTextureOffset, header_.cdTextureCount,
                                   "material directory table");
}

std::string_view LoadedModel::CdTextureName(int64_t i) const {
  Result<RecordArray<int32_t>> dirs = CdTextures();
  if (!dirs || i < 0 || i >= dirs->size()) return {};
  // The cell is itself a position from the start of the file, so it goes to NameAt and not to
  // NameOf. A cell of 200 means byte 200, while a nameOffset of 200 in a record at byte 1000 means
  // byte 1200.
  return NameAt((*dirs)[i].data);
}

Result<int16_t> LoadedModel::SkinTexture(int64_t family, int64_t reference) const {
  const int64_t families = header_.skinFamilyCount, references = header_.skinReferenceCount;
  if (family < 0 || family >= families || reference < 0 || reference >= references)
    return Fail(ErrorKind::Damaged, "model file: skin entry (" + std::to_string(family) + ", " +
                                        std::to_string(reference) + ") is outside the skin table");
  Result<RecordArray<int16_t>> table =
      modelFile_.Array<int16_t>(header_.skinOffset, families * references, "skin table");
  if (!table) return table.failure();
  return (*table)[family * references + reference].data;
}

// --- body parts, models, meshes, flexes ---

Result<RecordArray<BodyPartRecord>> LoadedModel::BodyParts() const {
  return modelFile_.Array<BodyPartRecord>(header_.bodyPartOffset, header_.bodyPartCount,
                                          "body part table");
}

std::string_view LoadedModel::BodyPartName(const Rec<BodyPartRecord>& bodyPart) const {
  return NameOf(bodyPart, bodyPart->nameOffset);
}

Result<RecordArray<ModelRecord>> LoadedModel::Models(const Rec<BodyPartRecord>& bodyPart) const {
  // Offsets stored in a nested record count from that record and not from the file start, so they
  // go through At. A body part at byte 400 with modelOffset 160 has its models at byte 560. The
  // tables of models, meshes, flexes, rules, sets and chains follow the same rule.
  return modelFile_.Array<ModelRecord>(bodyPart.At(bodyPart->modelOffset), bodyPart->modelCount,
                                       "model table of a body part");
}

Result<RecordArray<MeshRecord>> LoadedModel::Meshes(const Rec<ModelRecord>& model) const {
  return modelFile_.Array<MeshRecord>(model.At(model->meshOffset), model->meshCount,
                                      "mesh table of a model");
}

Result<Rec<ModelRecord>> LoadedModel::OwningModel(const Rec<MeshRecord>& mesh) const {
  // Goes up from the mesh to its parent: modelOffset counts from the mesh record, so it is
  // negative when the model lies earlier in the file. The result is a single bounds-checked
  // record, and it is not compared with the body part's model table.
  return modelFile_.ReadRec<ModelRecord>(mesh.At(mesh->modelOffset), "model of a mesh");
}

Result<RecordArray<EyeballRecord>> LoadedModel::Eyeballs(const Rec<ModelRecord>& model) const {
  return modelFile_.Array<EyeballRecord>(model.At(model->eyeballOffset), model->eyeballCount,
                                         "eyeball table of a model");
}

Result<RecordArray<FlexRecord>> LoadedModel::Flexes(const Rec<MeshRecord>& mesh) const {
  return modelFile_.Array<FlexRecord>(mesh.At(mesh->flexOffset), mesh->flexCount,
                                      "flex table of a mesh");
}

Result<RecordArray<VertAnimRecord>> LoadedModel::VertAnims(const Rec<FlexRecord>& flex) const {
  return modelFile_.Array<VertAnimRecord>(flex.At(flex->vertAnimOffset), flex->vertAnimCount,
                                          "vertex animation table of a flex");
}

Result<RecordArray<FlexDescRecord>> LoadedModel::FlexDescs() const {
  return modelFile_.Array<FlexDescRecord>(header_.flexDescOffset, header_.flexDescCount,
                                          "flex descriptor table");
}

std::string_view LoadedModel::FlexDescName(int64_t i) const {
  Result<RecordArray<FlexDescRecord>> descs = FlexDescs();
  // A missing table, an index out of range and an unreadable name all give an empty view.
  if (!descs || i < 0 || i >= descs->size()) return {};
  Rec<FlexDescRecord> d = (*descs)[i];
  return NameOf(d, d->nameOffset);
}

Result<RecordArray<FlexControllerRecord>> LoadedModel::FlexControllers() const {
  return modelFile_.Array<FlexControllerRecord>(
      header_.flexControllerOffset, header_.flexControllerCount, "flex controller table");
}

Result<RecordArray<FlexRuleRecord>> LoadedModel::FlexRules() const {
  return modelFile_.Array<FlexRuleRecord>(header_.flexRuleOffset, header_.flexRuleCount,
                                          "flex rule table");
}

Result<RecordArray<FlexOpRecord>> LoadedModel::FlexOps(const Rec<FlexRuleRecord>& rule) const {
  return modelFile_.Array<FlexOpRecord>(rule.At(rule->opOffset), rule->opCount,
                                        "operation table of a flex rule");
}

Result<RecordArray<MouthRecord>> LoadedModel::Mouths() const {
  return modelFile_.Array<MouthRecord>(header_.mouthOffset, header_.mouthCount, "mouth table");
}

// --- rigging and the rest of the QC ---

Result<RecordArray<HitboxSetRecord>> LoadedModel::HitboxSets() const {
  return modelFile_.Array<HitboxSetRecord>(header_.hitboxSetOffset, header_.hitboxSetCount,
                                           "hit box set table");
}

Result<RecordArray<HitboxRecord>> LoadedModel::Hitboxes(const Rec<HitboxSetRecord>& set) const {
  return modelFile_.Array<HitboxRecord>(set.At(set->hitboxOffset), set->hitboxCount,
                                        "hit box table of a set");
}

Result<RecordArray<AttachmentRecord>> LoadedModel::Attachments() const {
  return modelFile_.Array<AttachmentRecord>(header_.attachmentOffset, header_.attachmentCount,
                                            "attachment table");
}

Result<RecordArray<PoseParameterRecord>> LoadedModel::PoseParameters() const {
  return modelFile_.Array<PoseParameterRecord>(header_.poseParameterOffset,
                                               header_.poseParameterCount, "pose parameter table");
}

Result<RecordArray<IkChainRecord>> LoadedModel::IkChains() const {
  return modelFile_.Array<IkChainRecord>(header_.ikChainOffset, header_.ikChainCount,
                                         "IK chain table");
}

Result<RecordArray<IkLinkRecord>> LoadedModel::IkLinks(const Rec<IkChainRecord>& chain) const {
  return modelFile_.Array<IkLinkRecord>(chain.At(chain->linkOffset), chain->linkCount,
                                        "link table of an IK chain");
}

Result<RecordArray<IncludeModelRecord>> LoadedModel::IncludeModels() const {
  return modelFile_.Array<IncludeModelRecord>(header_.includeModelOffset, header_.includeModelCount,
                                              "included model table");
}

std::string_view LoadedModel::SurfaceProp() const {
  return NameAt(header_.surfacePropOffset);
}

Result<std::optional<std::string_view>> LoadedModel::KeyValueText() const {
  if (header_.keyValueSize == 0) return std::optional<std::string_view>();
  Result<std::span<const uint8_t>> bytes =
      modelFile_.Bytes(header_.keyValueOffset, header_.keyValueSize, "key value text");
  if (!bytes) return bytes.failure();
  const char* text = reinterpret_cast<const char*>(bytes->data());
  return std::optional<std::string_view>(std::string_view(text, strnlen(text, bytes->size())));
}

Result<std::string_view> LoadedModel::NodeName(int64_t entry) const {
  Result<RecordArray<int32_t>> table =
      modelFile_.Array<int32_t>(header_.nodeNameOffset, header_.nodeCount, "node name table");
  if (!table) return table.failure();
  Result<Rec<int32_t>> offset = table->At(entry);
  if (!offset) return offset.failure();
  Result<std::string_view> name = modelFile_.ReadName((*offset).data, "node name");
  if (!name) return name;
  return WritableName(*name);
}

// --- animations and sequences ---

Result<RecordArray<AnimationRecord>> LoadedModel::Animations() const {
  return modelFile_.Array<AnimationRecord>(header_.animationOffset, header_.animationCount,
                                           "animation table");
}

Result<Rec<AnimationRecord>> LoadedModel::Animation(int64_t i) const {
  Result<RecordArray<AnimationRecord>> all = Animations();
  if (!all) return all.failure();
  if (all->empty()) return Fail(ErrorKind::Damaged, "model file: the model has no animations");
  return (*all)[i < 0 || i >= all->size() ? 0 : i];
}

std::string_view LoadedModel::AnimationName(const Rec<AnimationRecord>& anim) const {
  return NameOf(anim, anim->nameOffset);
}

Result<RecordArray<AnimSectionRecord>> LoadedModel::AnimSections(
    const Rec<AnimationRecord>& anim) const {
  // A sectionFrames of 0 means no sections and would divide by zero below; a negative value or
  // frame count has no meaningful table size. These cases give an empty table, not an error, so
  // callers can test for emptiness.
  if (anim->sectionFrames <= 0 || anim->frameCount < 0)
    return modelFile_.Array<AnimSectionRecord>(0, 0, "section table of an animation");
  // For 100 frames in sections of 30 this is 100 / 30 + 2 = 5 entries. The division is done in 64
  // bits, so adding 2 cannot overflow even for the largest frame count.
  int64_t count = int64_t{anim->frameCount} / anim->sectionFrames + 2;
  return modelFile_.Array<AnimSectionRecord>(anim.At(anim->sectionOffset), count,
                                             "section table of an animation");
}

Result<RecordArray<AnimBlockRecord>> LoadedModel::AnimBlocks() const {
  return modelFile_.Array<AnimBlockRecord>(header_.animBlockOffset, header_.animBlockCount,
                                           "animation block table");
}

Result<RecordArray<SequenceRecord>> LoadedModel::Sequences() const {
  return modelFile_.Array<SequenceRecord>(header_.sequenceOffset, header_.sequenceCount,
                                          "sequence table");
}

Result<Rec<SequenceRecord>> LoadedModel::Sequence(int64_t i) const {
  Result<RecordArray<SequenceRecord>> all = Sequences();
  if (!all) return all.failure();
  if (all->empty()) return Fail(ErrorKind::Damaged, "model file: the model has no sequences");
  return (*all)[i < 0 || i >= all->size() ? 0 : i];
}

std::string_view LoadedModel::SequenceLabel(const Rec<SequenceRecord>& seq) const {
  return NameOf(seq, seq->labelOffset);
}

Result<RecordArray<EventRecord>> LoadedModel::Events(const Rec<SequenceRecord>& seq) const {
  return modelFile_.Array<EventRecord>(seq.At(seq->eventOffset), seq->eventCount,
                                       "event table of a sequence");
}

Result<int> LoadedModel::SequenceAnimation(const Rec<SequenceRecord>& seq, int64_t x,
                                           int64_t y) const {
  // Clamped from above only, as the engine does: a sequence whose table has no cells (real
  // files have them) reads the cell just before its table, which the bounds check keeps inside
  // the file.
  const int64_t columns = seq->groupSize0, rows = seq->groupSize1;
  x = std::min(x, columns - 1);
  y = std::min(y, rows - 1);
  // Both sizes come from the file and may be near the most negative 32-bit value: a cell that
  // far away lies outside any file, and saying so first keeps the offset sum from overflowing.
  const int64_t index = y * columns + x;
  if (index < -kFarthestCell || index > kFarthestCell)
    return Fail(ErrorKind::Damaged,
                "model file: cell " + std::to_string(index) +
                    " of the animation table of a sequence lies outside the file");
  Result<int16_t> cell = modelFile_.Read<int16_t>(seq.At(seq->animIndexOffset) + 2 * index,
                                                  "animation table of a sequence");
  if (!cell) return cell.failure();
  return int{*cell};
}

Result<float> LoadedModel::PoseKey(const Rec<SequenceRecord>& seq, int64_t p, int64_t a) const {
  if (p < 0 || a < 0) return Fail(ErrorKind::Damaged, "model file: negative pose key index");
  return modelFile_.Read<float>(seq.At(seq->poseKeyOffset) + 4 * (p * int64_t{seq->groupSize0} + a),
                                "pose key table of a sequence");
}

// --- strip file ---

Result<RecordArray<StripBodyPartRecord>> LoadedModel::StripBodyParts() const {
  // The offset comes from the strip header but the count from the model header, so the two files
  // must belong together. The bounds check only shows that this many records fit in the strip
  // file.
  return stripFile_.Array<StripBodyPartRecord>(stripHeader_.bodyPartOffset, header_.bodyPartCount,
                                               "body part table");
}

Result<RecordArray<StripModelRecord>> LoadedModel::StripModels(
    const Rec<StripBodyPartRecord>& bp) const {
  return stripFile_.Array<StripModelRecord>(bp.At(bp->modelOffset), bp->modelCount,
                                            "model table of a body part");
}

Result<RecordArray<StripLodRecord>> LoadedModel::StripLods(
    const Rec<StripModelRecord>& model) const {
  // The count comes from the strip header because the levels are the same for all models; only the
  // table's position is taken from the model record.
  return stripFile_.Array<StripLodRecord>(model.At(model->lodOffset), stripHeader_.lodCount,
                                          "level of detail table of a model");
}

Result<RecordArray<StripMeshRecord>> LoadedModel::StripMeshes(
    const Rec<StripLodRecord>& lod) const {
  return stripFile_.Array<StripMeshRecord>(lod.At(lod->meshOffset), lod->meshCount,
                                           "mesh table of a level of detail");
}

Result<RecordArray<StripGroupRecord>> LoadedModel::StripGroups(
    const Rec<StripMeshRecord>& mesh) const {
  // Strip groups are spaced by the stride chosen when the file was loaded, not by the size of the
  // record type. Group 2 starts at twice the stride, so a wrong choice would leave group 0
  // readable and misplace those after it.
  return stripFile_.Array<StripGroupRecord>(mesh.At(mesh->stripGroupOffset), mesh->stripGroupCount,
                                            "strip group table of a mesh", stripLayout_.stride);
}

Result<RecordArray<StripRecord>> LoadedModel::Strips(const Rec<StripGroupRecord>& group) const {
  // Strips, vertices and indices are three separate tables whose offsets all count from the same
  // group record. Pass the record that StripGroups returned, since its position in the file is
  // part of the calculation.
  return stripFile_.Array<StripRecord>(group.At(group->stripOffset), group->stripCount,
                                       "strip table of a strip group");
}

Result<RecordArray<StripVertex>> LoadedModel::StripVertices(
    const Rec<StripGroupRecord>& group) const {
  return stripFile_.Array<StripVertex>(group.At(group->vertexOffset), group->vertexCount,
                                       "vertex table of a strip group");
}

Result<RecordArray<uint16_t>> LoadedModel::StripIndices(const Rec<StripGroupRecord>& group) const {
  // Only the table's extent is checked. The index values come straight from the file, so check
  // them against the table they select from before use.
  return stripFile_.Array<uint16_t>(group.At(group->indexOffset), group->indexCount,
                                    "index table of a strip group");
}

}  // namespace kw
