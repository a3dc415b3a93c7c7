// LoadedModel: what one decompile job holds open — the model, strip, vertex and animation block
// file images — and the navigation the writers use over them. Every lookup is bounds-checked
// (through ByteReader); the run-time caches live beside the images, never inside them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "decompiler/format/AnimationData.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/format/Half.h"
#include "decompiler/format/ModelRecords.h"
#include "decompiler/format/RigRecords.h"
#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StripFile.h"
#include "decompiler/format/StudioHeader.h"
#include "decompiler/format/VertexFile.h"

namespace kw {

class ModelFileSource;

// The vertex file after its fixups: the vertex array holds the full-detail vertices in order.
struct VertexFileImage {
  VertexFileImage() = default;
  VertexFileImage(VertexFileImage&&) = default;  // `vertices` keeps pointing into the moved image
  VertexFileImage& operator=(VertexFileImage&&) = default;
  VertexFileImage(const VertexFileImage&) = delete;
  VertexFileImage& operator=(const VertexFileImage&) = delete;

  std::string path;
  std::vector<uint8_t> image;
  VertexFileHeader header{};
  bool hasIdentifier = false;          // the first bytes are "IDSV"
  int64_t vertexCount = 0;             // vertices the array holds (inside the image)
  RecordArray<StudioVertex> vertices;  // empty when there is no usable vertex array
};

// The animation block file after conversion to version 48.
struct AnimBlockFileImage {
  std::string path;
  std::vector<uint8_t> image;
  int32_t originalVersion = 0;
};

// Vertices seen from a model or a mesh: Get(n) is vertex number `first` + n of the vertex array.
struct VertexSpan {
  RecordArray<StudioVertex> vertices;
  int64_t first = 0;

  std::optional<StudioVertex> Get(int64_t n) const {
    int64_t i = first + n;
    if (n < 0 || i < 0 || i >= vertices.size()) return std::nullopt;
    return vertices[i].data;
  }
};

// Where an animation's per-bone data for one frame lies.
struct AnimationData {
  ByteReader file;   // the model file or the animation block file
  int64_t pos = -1;  // the first BoneAnimRecord; -1: the animation has no data for the frame
  int frame = 0;     // the frame within the section the data belongs to
  bool found() const { return pos >= 0; }
};

struct AnimBlockData {
  ByteReader file;
  int64_t pos = 0;  // the block's first byte in the block file
};

// An animation's IK rules and the file they lie in (the model or the animation block file).
struct IkRuleTable {
  ByteReader file;
  RecordArray<IkRuleRecord> rules;
  // The name the rule's attachment offset leads to; empty when it has none or it is outside.
  std::string_view AttachmentName(const Rec<IkRuleRecord>& rule) const {
    if (rule.pos < 0 || rule->attachmentNameOffset == 0) return {};
    Result<std::string_view> name =
        file.ReadName(rule.pos + rule->attachmentNameOffset, "attachment name of an IK rule");
    return name ? *name : std::string_view();
  }
};

// The strip group stride chosen for a strip file, and whether it read consistently.
struct StripGroupLayout {
  int64_t stride = kShortStripGroupStride;
  bool consistent = true;
  std::string problem;  // when neither layout reads consistently: what broke with the chosen one
};

// Images handed to MakeLoadedModel (files already read, or built by tests and fuzzers). A vertex
// or block file given here is used instead of looking for it beside mdlPath.
struct ModelImages {
  std::string mdlPath;
  std::vector<uint8_t> model;
  std::optional<std::vector<uint8_t>> strip;
  std::string stripPath;
  std::optional<std::vector<uint8_t>> vertex;     // before fixups
  std::optional<std::vector<uint8_t>> animBlock;  // before conversion
  // Set: a model with body parts is made without a strip file (its meshes cannot be written;
  // the rest of the model can).
  bool withoutMeshes = false;
  // Where the vertex, block and collision files are looked for (the disk's when null).
  std::shared_ptr<const ModelFileSource> files;
};

struct LoadedModel {
 public:
  LoadedModel();
  ~LoadedModel();
  LoadedModel(LoadedModel&&) noexcept;
  LoadedModel& operator=(LoadedModel&&) noexcept;
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;

  // --- files ---
  const std::string& MdlPath() const { return mdlPath_; }
  // The .mdl path up to and including its last separator ("" when it has none).
  const std::string& ModelDirectory() const { return modelDirectory_; }
  const StudioHeader& Header() const { return header_; }
  int32_t Version() const { return header_.version; }
  std::string_view ModelName() const;  // the header's name, up to its first zero
  const ByteReader& ModelFile() const { return modelFile_; }
  // Where the model's companion files are found and read.
  const ModelFileSource& Files() const { return *files_; }

  // --- names ---
  // Every name below is given as the QC and SMD files can hold it: a double quote, a line break
  // or another control character of a stored name becomes "_" (such a name could end its quotes
  // or its line and add commands of the model's choosing to the QC). A name that needs no change
  // is the file's own bytes; a changed one lives as long as the model and is noted once.
  std::string_view WritableName(std::string_view stored) const;
  struct NameChange {
    std::string stored;   // the name as the file holds it
    std::string written;  // the name as it is written
  };
  // The changes noted since the last call, in the order they were met.
  std::vector<NameChange> TakeNameChanges() const;

  // The zero-terminated name at a position of the model file; empty when it is outside the file.
  std::string_view NameAt(int64_t pos) const;
  template <class T>
  std::string_view NameOf(const Rec<T>& rec, int32_t nameOffset) const {
    return rec.pos < 0 ? std::string_view() : NameAt(rec.pos + nameOffset);
  }

  // --- skeleton, materials ---
  Result<RecordArray<BoneRecord>> Bones() const;
  Result<Rec<BoneRecord>> Bone(int64_t i) const;
  std::string_view BoneName(int64_t i) const;
  Result<RecordArray<TextureRecord>> Textures() const;
  std::string_view TextureName(int64_t i) const;
  Result<RecordArray<int32_t>> CdTextures() const;  // string offsets from the header start
  std::string_view CdTextureName(int64_t i) const;
  // Entry family x skinReferenceCount + reference of the skin table (a texture index).
  Result<int16_t> SkinTexture(int64_t family, int64_t reference) const;

  // --- body parts, models, meshes, flexes ---
  Result<RecordArray<BodyPartRecord>> BodyParts() const;
  std::string_view BodyPartName(const Rec<BodyPartRecord>& bodyPart) const;
  Result<RecordArray<ModelRecord>> Models(const Rec<BodyPartRecord>& bodyPart) const;
  Result<RecordArray<MeshRecord>> Meshes(const Rec<ModelRecord>& model) const;
  Result<Rec<ModelRecord>> OwningModel(const Rec<MeshRecord>& mesh) const;
  Result<RecordArray<EyeballRecord>> Eyeballs(const Rec<ModelRecord>& model) const;
  Result<RecordArray<FlexRecord>> Flexes(const Rec<MeshRecord>& mesh) const;
  Result<RecordArray<VertAnimRecord>> VertAnims(const Rec<FlexRecord>& flex) const;
  Result<RecordArray<FlexDescRecord>> FlexDescs() const;
  std::string_view FlexDescName(int64_t i) const;
  Result<RecordArray<FlexControllerRecord>> FlexControllers() const;
  Result<RecordArray<FlexRuleRecord>> FlexRules() const;
  Result<RecordArray<FlexOpRecord>> FlexOps(const Rec<FlexRuleRecord>& rule) const;
  Result<RecordArray<MouthRecord>> Mouths() const;

  // --- rigging and the rest of the QC ---
  Result<RecordArray<HitboxSetRecord>> HitboxSets() const;
  Result<RecordArray<HitboxRecord>> Hitboxes(const Rec<HitboxSetRecord>& set) const;
  Result<RecordArray<AttachmentRecord>> Attachments() const;
  Result<RecordArray<PoseParameterRecord>> PoseParameters() const;
  Result<RecordArray<IkChainRecord>> IkChains() const;
  Result<RecordArray<IkLinkRecord>> IkLinks(const Rec<IkChainRecord>& chain) const;
  Result<RecordArray<IncludeModelRecord>> IncludeModels() const;
  std::string_view SurfaceProp() const;
  // The key-value text, or nothing when keyValueSize is 0; it ends at its first zero byte.
  Result<std::optional<std::string_view>> KeyValueText() const;
  // Entry `entry` (0-based) of the node name table; the table has nodeCount entries.
  Result<std::string_view> NodeName(int64_t entry) const;

  // --- procedural bones, IK rules and locks, layers, movements (LoadedModelRigging.cpp) ---
  // The bone's rule of the given procType, read at its procOffset.
  Result<Rec<JiggleBoneRecord>> JiggleBone(const Rec<BoneRecord>& bone) const;
  Result<Rec<QuatInterpBoneRecord>> QuatInterpBone(const Rec<BoneRecord>& bone) const;
  Result<RecordArray<QuatInterpTriggerRecord>> QuatInterpTriggers(
      const Rec<QuatInterpBoneRecord>& rule) const;
  Result<Rec<AimAtBoneRecord>> AimAtBone(const Rec<BoneRecord>& bone) const;
  // The animation's IK rules: in the model file, or in its block of the animation block file.
  Result<IkRuleTable> IkRules(const Rec<AnimationRecord>& anim) const;
  Result<RecordArray<IkLockRecord>> IkAutoPlayLocks() const;
  Result<RecordArray<IkLockRecord>> IkLocks(const Rec<SequenceRecord>& seq) const;
  Result<RecordArray<AutoLayerRecord>> AutoLayers(const Rec<SequenceRecord>& seq) const;
  // The sequence's key-value text, or nothing when its keyValueSize is 0.
  Result<std::optional<std::string_view>> SequenceKeyValueText(
      const Rec<SequenceRecord>& seq) const;
  Result<RecordArray<MovementRecord>> Movements(const Rec<AnimationRecord>& anim) const;

  // --- animations and sequences ---
  Result<RecordArray<AnimationRecord>> Animations() const;
  // Animation i; an index below 0 or at or above the count gives animation 0.
  Result<Rec<AnimationRecord>> Animation(int64_t i) const;
  std::string_view AnimationName(const Rec<AnimationRecord>& anim) const;
  // The section table: frameCount / sectionFrames + 2 entries.
  Result<RecordArray<AnimSectionRecord>> AnimSections(const Rec<AnimationRecord>& anim) const;
  Result<RecordArray<AnimBlockRecord>> AnimBlocks() const;
  Result<RecordArray<SequenceRecord>> Sequences() const;
  // Sequence i; an index below 0 or at or above the count gives sequence 0.
  Result<Rec<SequenceRecord>> Sequence(int64_t i) const;
  std::string_view SequenceLabel(const Rec<SequenceRecord>& seq) const;
  Result<RecordArray<EventRecord>> Events(const Rec<SequenceRecord>& seq) const;
  // The animation number at (x, y) of the sequence's table; x is lowered to groupSize0 - 1 and
  // y to groupSize1 - 1 (callers pass x, y >= 0).
  Result<int> SequenceAnimation(const Rec<SequenceRecord>& seq, int64_t x, int64_t y) const;
  // Entry p x groupSize0 + a of the sequence's pose key table.
  Result<float> PoseKey(const Rec<SequenceRecord>& seq, int64_t p, int64_t a) const;

  // The per-bone data of `frame`, following sections and blocks (see the .cpp for the rules).
  Result<AnimationData> GetAnimationData(const Rec<AnimationRecord>& anim, int frame) const;
  // Block `block` of the animation block file (loaded on first use); nothing when the model
  // names no block file or it cannot be read.
  Result<std::optional<AnimBlockData>> GetAnimBlockData(int64_t block) const;
  // The block file (loaded on first use); nullptr when the model names none or it cannot be
  // opened; an error when it is too damaged to convert.
  Result<const AnimBlockFileImage*> AnimBlockFile() const;

  // --- vertices (the vertex file is loaded on first use) ---
  // The vertex file, or why it is unusable (cannot be opened, not "IDSV", broken fixups).
  Result<const VertexFileImage*> VertexFile() const;
  // The vertex array seen from the model: Get(i) is the model's vertex i.
  Result<VertexSpan> GetModelVertexData(const Rec<ModelRecord>& model) const;
  // The vertex array seen from the mesh: Get(n) is the mesh's vertex n.
  Result<VertexSpan> GetMeshVertexData(const Rec<MeshRecord>& mesh) const;
  Result<StudioVertex> GetMeshVertex(const VertexSpan& meshVertices, int64_t n) const;

  // --- strip file ---
  bool HasStripFile() const { return hasStripFile_; }
  // Strip files beside the model that could not be used and were passed over for a later one,
  // each with what is wrong with it.
  const std::vector<std::string>& StripFilesPassedOver() const { return stripPassedOver_; }
  const std::string& StripPath() const { return stripPath_; }
  const ByteReader& StripFile() const { return stripFile_; }
  const StripFileHeader& StripHeader() const { return stripHeader_; }
  const StripGroupLayout& StripLayout() const { return stripLayout_; }
  int64_t StripGroupStride() const { return stripLayout_.stride; }
  // Body part i of the strip file belongs to body part i of the model (the model's count).
  Result<RecordArray<StripBodyPartRecord>> StripBodyParts() const;
  Result<RecordArray<StripModelRecord>> StripModels(const Rec<StripBodyPartRecord>& bp) const;
  // The strip header's lodCount levels (the same for every model).
  Result<RecordArray<StripLodRecord>> StripLods(const Rec<StripModelRecord>& model) const;
  Result<RecordArray<StripMeshRecord>> StripMeshes(const Rec<StripLodRecord>& lod) const;
  Result<RecordArray<StripGroupRecord>> StripGroups(const Rec<StripMeshRecord>& mesh) const;
  Result<RecordArray<StripRecord>> Strips(const Rec<StripGroupRecord>& group) const;
  Result<RecordArray<StripVertex>> StripVertices(const Rec<StripGroupRecord>& group) const;
  Result<RecordArray<uint16_t>> StripIndices(const Rec<StripGroupRecord>& group) const;

 private:
  friend Result<LoadedModel> MakeLoadedModel(ModelImages images);
  friend Result<LoadedModel> LoadModel(const std::string& mdlPath,
                                       std::shared_ptr<const ModelFileSource> files,
                                       bool withoutMeshes);
  struct Caches;

  std::string mdlPath_;
  std::string modelDirectory_;
  std::vector<uint8_t> modelImage_;
  ByteReader modelFile_;
  StudioHeader header_{};

  bool hasStripFile_ = false;
  std::string stripPath_;
  std::vector<uint8_t> stripImage_;
  ByteReader stripFile_;
  StripFileHeader stripHeader_{};
  StripGroupLayout stripLayout_;
  std::vector<std::string> stripPassedOver_;

  std::unique_ptr<Caches> caches_;  // vertex and block files, loaded on first use
  std::shared_ptr<const ModelFileSource> files_;
};

// Builds a LoadedModel over images already in memory: checks the headers and chooses the strip
// group layout. Used by LoadModel and by tests and fuzzers.
Result<LoadedModel> MakeLoadedModel(ModelImages images);

}  // namespace kw
