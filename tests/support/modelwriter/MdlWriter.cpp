// The .mdl image: header, skeleton, materials, body parts with models, meshes, flexes and
// eyeballs, and the QC-level tables (hit boxes, attachments, flex rules, IK chains, ...).
#include <algorithm>
#include <cstddef>

#include "support/modelwriter/Blob.h"
#include "support/modelwriter/ModelWriter.h"
#include "support/modelwriter/WriterInternals.h"

namespace kw::test {

namespace {

// BuildMdlImage appends the header first, so an offset within StudioHeader is also a position in
// the image. AT gives only a distance within a record, so callers add the record's own position.
// Both are signed 64-bit so that they mix with blob positions without conversions.
#define HDR(field) static_cast<int64_t>(offsetof(StudioHeader, field))
#define AT(Type, field) static_cast<int64_t>(offsetof(Type, field))

// Reserves a table of n records, stores count and offset (counted from `base`) in the parent.
template <class T>
int64_t Table(Blob& mdl, size_t n, int64_t countField, int64_t offsetField, int64_t base) {
  // Aligning comes before reserving, so the returned position lies past the padding: at size 410
  // the table starts at 412.
  mdl.Align(4);
  int64_t at = mdl.Reserve(static_cast<int64_t>(n * sizeof(T)));
  // A negative countField means the caller stores the count itself, as AppendRigging does for node
  // names.
  if (countField >= 0) mdl.PutInt(countField, static_cast<int64_t>(n));
  // The offset is stored even when n is 0, so a zero count, not a zero offset, marks an empty
  // table here.
  mdl.PutInt(offsetField, at - base);
  return at;
}
// Works on byte positions rather than pointers, so the results stay usable while the blob grows.
// The index is not checked against the table's length. For int32_t records at 400, element 3 is at
// 412.
template <class T>
int64_t Elem(int64_t table, size_t i) {
  return table + static_cast<int64_t>(i * sizeof(T));
}

void AppendBones(Blob& mdl, const ModelDescription& d) {
  int64_t t = Table<BoneRecord>(mdl, d.bones.size(), HDR(boneCount), HDR(boneOffset), 0);
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const MdlBone& b = d.bones[i];
    BoneRecord r{};
    r.parent = b.parent;
    r.position = b.position;
    r.quaternion = b.quaternion;
    r.rotation = b.rotation;
    r.positionScale = b.positionScale;
    r.rotationScale = b.rotationScale;
    r.poseToBone = b.poseToBone;
    r.alignment = b.alignment;
    r.flags = b.flags;
    r.physicsBone = static_cast<int32_t>(i);
    r.contents = b.contents;
    int64_t at = Elem<BoneRecord>(t, i);
    mdl.Put(at, r);
    mdl.DeferString(at + AT(BoneRecord, nameOffset), at, b.name);
    if (!b.surfaceProp.empty())
      mdl.DeferString(at + AT(BoneRecord, surfacePropOffset), at, b.surfaceProp);
  }
}

// All set records are reserved together, then the boxes of each set follow in set order. Box
// offsets count from their set record and name offsets from the box, so the base passed along
// changes at each level.
void AppendHitboxes(Blob& mdl, const ModelDescription& d) {
  int64_t sets = Table<HitboxSetRecord>(mdl, d.hitboxSets.size(), HDR(hitboxSetCount),
                                        HDR(hitboxSetOffset), 0);
  for (size_t s = 0; s < d.hitboxSets.size(); ++s) {
    int64_t set = Elem<HitboxSetRecord>(sets, s);
    mdl.DeferString(set + AT(HitboxSetRecord, nameOffset), set, d.hitboxSets[s].name);
    const auto& boxes = d.hitboxSets[s].hitboxes;
    int64_t t = Table<HitboxRecord>(mdl, boxes.size(), set + AT(HitboxSetRecord, hitboxCount),
                                    set + AT(HitboxSetRecord, hitboxOffset), set);
    for (size_t i = 0; i < boxes.size(); ++i) {
      HitboxRecord r{};
      r.bone = boxes[i].bone;
      r.group = boxes[i].group;
      r.boundsMin = boxes[i].boundsMin;
      r.boundsMax = boxes[i].boundsMax;
      int64_t at = Elem<HitboxRecord>(t, i);
      mdl.Put(at, r);
      mdl.DeferString(at + AT(HitboxRecord, nameOffset), at, boxes[i].name);
    }
  }
}

void AppendMaterials(Blob& mdl, const ModelDescription& d) {
  int64_t t =
      Table<TextureRecord>(mdl, d.textures.size(), HDR(textureCount), HDR(textureOffset), 0);
  for (size_t i = 0; i < d.textures.size(); ++i) {
    int64_t at = Elem<TextureRecord>(t, i);
    mdl.PutInt(at + AT(TextureRecord, flags), d.textures[i].flags);
    mdl.DeferString(at + AT(TextureRecord, nameOffset), at, d.textures[i].name);
  }
  int64_t cd =
      Table<int32_t>(mdl, d.cdTextures.size(), HDR(cdTextureCount), HDR(cdTextureOffset), 0);
  // These entries are bare offsets with no record around them, so they count from the start of the
  // image (base 0).
  for (size_t i = 0; i < d.cdTextures.size(); ++i)
    mdl.DeferString(Elem<int32_t>(cd, i), 0, d.cdTextures[i]);

  // Works on a copy because a missing table is replaced by one identity family: three textures
  // give {0, 1, 2}.
  std::vector<std::vector<int16_t>> families = d.skinFamilies;
  if (families.empty()) {
    families.emplace_back();
    for (size_t i = 0; i < d.textures.size(); ++i) families[0].push_back(static_cast<int16_t>(i));
  }
  // The stored table is rectangular, so the longest family sets the width and shorter ones are
  // padded with 0. Families {0, 1, 2} and {3} give 2 families of 3 references, stored as 0 1 2 3 0
  // 0.
  size_t references = 0;
  for (const auto& f : families) references = std::max(references, f.size());
  mdl.PutInt(HDR(skinFamilyCount), static_cast<int64_t>(families.size()));
  mdl.PutInt(HDR(skinReferenceCount), static_cast<int64_t>(references));
  // Table stores a single count, while this one has a family and a reference count, so it is laid
  // out by hand. The alignment has to come before the size is taken as its offset.
  mdl.Align(4);
  mdl.PutInt(HDR(skinOffset), mdl.size());
  for (const auto& f : families)
    for (size_t r = 0; r < references; ++r) mdl.Append<int16_t>(r < f.size() ? f[r] : 0);
}

// Expects the mesh record to be in the blob already, because Table writes the flex count and
// offset into it. The whole flex table comes first, followed by the vertex animations of each flex
// in turn.
void AppendFlexes(Blob& mdl, const MdlMesh& mesh, int64_t meshAt) {
  int64_t t = Table<FlexRecord>(mdl, mesh.flexes.size(), meshAt + AT(MeshRecord, flexCount),
                                meshAt + AT(MeshRecord, flexOffset), meshAt);
  for (size_t i = 0; i < mesh.flexes.size(); ++i) {
    const MdlFlex& f = mesh.flexes[i];
    int64_t at = Elem<FlexRecord>(t, i);
    FlexRecord r{};
    r.flexDesc = f.flexDesc;
    r.target0 = f.targets[0];
    r.target1 = f.targets[1];
    r.target2 = f.targets[2];
    r.target3 = f.targets[3];
    r.flexPair = f.flexPair;
    // The whole record goes in before the Table call below fills its vertAnimCount and
    // vertAnimOffset. Putting it afterwards would overwrite both.
    mdl.Put(at, r);
    int64_t va = Table<VertAnimRecord>(mdl, f.vertAnims.size(), at + AT(FlexRecord, vertAnimCount),
                                       at + AT(FlexRecord, vertAnimOffset), at);
    for (size_t k = 0; k < f.vertAnims.size(); ++k) {
      const MdlVertAnim& v = f.vertAnims[k];
      // The initialiser follows the member order of VertAnimRecord. A half keeps 11 significant
      // bits, so a delta of 0.5 is stored exactly but 0.1 only approximately.
      VertAnimRecord rec{
          v.index,
          v.speed,
          v.side,
          {EncodeHalf(v.delta.x), EncodeHalf(v.delta.y), EncodeHalf(v.delta.z)},
          {EncodeHalf(v.normalDelta.x), EncodeHalf(v.normalDelta.y), EncodeHalf(v.normalDelta.z)}};
      mdl.Put(Elem<VertAnimRecord>(va, k), rec);
    }
  }
}

// Like AppendFlexes, this patches the count and offset in a parent that must already be stored,
// here the model record. Bone, texture and flex numbers are copied without range checks.
void AppendEyeballs(Blob& mdl, const MdlModel& model, int64_t modelAt) {
  int64_t t =
      Table<EyeballRecord>(mdl, model.eyeballs.size(), modelAt + AT(ModelRecord, eyeballCount),
                           modelAt + AT(ModelRecord, eyeballOffset), modelAt);
  for (size_t i = 0; i < model.eyeballs.size(); ++i) {
    const MdlEyeball& e = model.eyeballs[i];
    EyeballRecord r{};
    r.bone = e.bone;
    r.origin = e.origin;
    r.zOffset = e.zOffset;
    r.radius = e.radius;
    r.up = e.up;
    r.forward = e.forward;
    r.texture = e.texture;
    r.irisTexture = e.irisTexture;
    r.irisScale = e.irisScale;
    for (int k = 0; k < 3; ++k) {
      r.upperFlexDesc[k] = e.upperFlexDesc[k];
      r.lowerFlexDesc[k] = e.lowerFlexDesc[k];
      r.upperTarget[k] = e.upperTarget[k];
      r.lowerTarget[k] = e.lowerTarget[k];
    }
    r.upperLidFlexDesc = e.upperLidFlexDesc;
    r.lowerLidFlexDesc = e.lowerLidFlexDesc;
    int64_t at = Elem<EyeballRecord>(t, i);
    mdl.Put(at, r);
    mdl.DeferString(at + AT(EyeballRecord, nameOffset), at, e.name);
  }
}

// Walks parts, models and meshes depth first. Each table is reserved whole before its elements are
// filled, so siblings stay adjacent while their children land behind them. Every child offset
// counts from its direct parent record.
void AppendBodyParts(Blob& mdl, const ModelDescription& d) {
  int64_t parts =
      Table<BodyPartRecord>(mdl, d.bodyParts.size(), HDR(bodyPartCount), HDR(bodyPartOffset), 0);
  // Runs across all models of all body parts and is never reset. It advances only after a model is
  // written, so each model sees the number of vertices before it.
  int64_t firstVertex = 0;
  for (size_t p = 0; p < d.bodyParts.size(); ++p) {
    const MdlBodyPart& part = d.bodyParts[p];
    int64_t partAt = Elem<BodyPartRecord>(parts, p);
    mdl.PutInt(partAt + AT(BodyPartRecord, base), part.base);
    mdl.DeferString(partAt + AT(BodyPartRecord, nameOffset), partAt, part.name);
    int64_t models =
        Table<ModelRecord>(mdl, part.models.size(), partAt + AT(BodyPartRecord, modelCount),
                           partAt + AT(BodyPartRecord, modelOffset), partAt);
    for (size_t m = 0; m < part.models.size(); ++m) {
      const MdlModel& model = part.models[m];
      int64_t modelAt = Elem<ModelRecord>(models, m);
      ModelRecord r{};
      // Copying at most 63 characters into the zeroed 64-byte field keeps a terminating zero, so
      // longer names are cut.
      std::memcpy(r.name, model.name.data(), std::min<size_t>(model.name.size(), 63));
      r.boundingRadius = model.boundingRadius;
      // Both values scale the vertices before this model: after 100 vertices they are 4800 and
      // 1600.
      r.vertexIndex = static_cast<int32_t>(firstVertex * 48);
      r.tangentIndex = static_cast<int32_t>(firstVertex * 16);
      int64_t modelVertices = 0;
      for (const MdlMesh& mesh : model.meshes)
        modelVertices += static_cast<int64_t>(mesh.vertices.size());
      r.vertexCount = static_cast<int32_t>(modelVertices);
      // Has to precede the mesh table and AppendEyeballs, which both write counts and offsets into
      // this stored record.
      mdl.Put(modelAt, r);
      int64_t meshes =
          Table<MeshRecord>(mdl, model.meshes.size(), modelAt + AT(ModelRecord, meshCount),
                            modelAt + AT(ModelRecord, meshOffset), modelAt);
      // Restarts for each model, unlike firstVertex. Meshes of 10 and 6 vertices get offsets 0 and
      // 10, and the first mesh of the next model starts at 0 again.
      int64_t meshVertex = 0;
      for (size_t k = 0; k < model.meshes.size(); ++k) {
        const MdlMesh& mesh = model.meshes[k];
        int64_t meshAt = Elem<MeshRecord>(meshes, k);
        MeshRecord mr{};
        mr.material = mesh.material;
        // Leads from the mesh back to its model. It is negative because the mesh table lies behind
        // the model records.
        mr.modelOffset = static_cast<int32_t>(modelAt - meshAt);
        mr.vertexCount = static_cast<int32_t>(mesh.vertices.size());
        mr.vertexOffset = static_cast<int32_t>(meshVertex);
        mr.materialType = mesh.materialType;
        mr.materialParam = mesh.materialParam;
        mr.meshId = mesh.meshId;
        mr.lodVertexCount[0] = mr.vertexCount;
        // AppendFlexes patches this stored copy, so the record must be in place before that call.
        mdl.Put(meshAt, mr);
        AppendFlexes(mdl, mesh, meshAt);
        meshVertex += static_cast<int64_t>(mesh.vertices.size());
      }
      AppendEyeballs(mdl, model, modelAt);
      firstVertex += modelVertices;
    }
  }
}

void AppendFlexTables(Blob& mdl, const ModelDescription& d) {
  int64_t descs =
      Table<FlexDescRecord>(mdl, d.flexDescs.size(), HDR(flexDescCount), HDR(flexDescOffset), 0);
  // The name offset is the record's first field and counts from the record, so position and base
  // are the same.
  for (size_t i = 0; i < d.flexDescs.size(); ++i)
    mdl.DeferString(Elem<FlexDescRecord>(descs, i), Elem<FlexDescRecord>(descs, i), d.flexDescs[i]);
  int64_t ctl = Table<FlexControllerRecord>(mdl, d.flexControllers.size(), HDR(flexControllerCount),
                                            HDR(flexControllerOffset), 0);
  for (size_t i = 0; i < d.flexControllers.size(); ++i) {
    const MdlFlexController& c = d.flexControllers[i];
    int64_t at = Elem<FlexControllerRecord>(ctl, i);
    // The third value numbers the controller by its place in the table. The type and name offsets
    // are supplied by the two calls below.
    mdl.Put(at, FlexControllerRecord{0, 0, static_cast<int32_t>(i), c.min, c.max});
    mdl.DeferString(at + AT(FlexControllerRecord, typeOffset), at, c.type);
    mdl.DeferString(at + AT(FlexControllerRecord, nameOffset), at, c.name);
  }
  int64_t rules =
      Table<FlexRuleRecord>(mdl, d.flexRules.size(), HDR(flexRuleCount), HDR(flexRuleOffset), 0);
  for (size_t i = 0; i < d.flexRules.size(); ++i) {
    const MdlFlexRule& rule = d.flexRules[i];
    int64_t at = Elem<FlexRuleRecord>(rules, i);
    mdl.PutInt(at + AT(FlexRuleRecord, flex), rule.flex);
    int64_t ops = Table<FlexOpRecord>(mdl, rule.ops.size(), at + AT(FlexRuleRecord, opCount),
                                      at + AT(FlexRuleRecord, opOffset), at);
    for (size_t k = 0; k < rule.ops.size(); ++k) {
      const MdlFlexOp& op = rule.ops[k];
      int64_t opAt = Elem<FlexOpRecord>(ops, k);
      mdl.PutInt(opAt, op.op);
      // The four bytes after the operation code hold either a float or an integer, and the code
      // decides which. A constant stores value and ignores index; any other operation does the
      // reverse.
      if (op.op == kFlexOpConstant)
        mdl.Put<float>(opAt + 4, op.value);
      else
        mdl.PutInt(opAt + 4, op.index);
    }
  }
  int64_t mouths = Table<MouthRecord>(mdl, d.mouths.size(), HDR(mouthCount), HDR(mouthOffset), 0);
  for (size_t i = 0; i < d.mouths.size(); ++i)
    mdl.Put(Elem<MouthRecord>(mouths, i),
            MouthRecord{d.mouths[i].bone, d.mouths[i].forward, d.mouths[i].flexDesc});
}

void AppendRigging(Blob& mdl, const ModelDescription& d) {
  int64_t att = Table<AttachmentRecord>(mdl, d.attachments.size(), HDR(attachmentCount),
                                        HDR(attachmentOffset), 0);
  for (size_t i = 0; i < d.attachments.size(); ++i) {
    AttachmentRecord r{};
    r.flags = d.attachments[i].flags;
    r.bone = d.attachments[i].bone;
    r.matrix = d.attachments[i].matrix;
    int64_t at = Elem<AttachmentRecord>(att, i);
    mdl.Put(at, r);
    mdl.DeferString(at + AT(AttachmentRecord, nameOffset), at, d.attachments[i].name);
  }
  mdl.PutInt(HDR(nodeCount), static_cast<int64_t>(d.nodeNames.size()));
  // The -1 tells Table to leave the count alone, since the line above has just stored it. The
  // entries are bare offsets from the start of the image, as for cdTextures.
  int64_t nodes = Table<int32_t>(mdl, d.nodeNames.size(), -1, HDR(nodeNameOffset), 0);
  for (size_t i = 0; i < d.nodeNames.size(); ++i)
    mdl.DeferString(Elem<int32_t>(nodes, i), 0, d.nodeNames[i]);
  int64_t pose = Table<PoseParameterRecord>(mdl, d.poseParameters.size(), HDR(poseParameterCount),
                                            HDR(poseParameterOffset), 0);
  for (size_t i = 0; i < d.poseParameters.size(); ++i) {
    const MdlPoseParameter& p = d.poseParameters[i];
    int64_t at = Elem<PoseParameterRecord>(pose, i);
    mdl.Put(at, PoseParameterRecord{0, p.flags, p.start, p.end, p.loop});
    // The name offset is the first field here too, so the record position serves as both field and
    // base.
    mdl.DeferString(at, at, p.name);
  }
  int64_t chains =
      Table<IkChainRecord>(mdl, d.ikChains.size(), HDR(ikChainCount), HDR(ikChainOffset), 0);
  for (size_t i = 0; i < d.ikChains.size(); ++i) {
    const MdlIkChain& c = d.ikChains[i];
    int64_t at = Elem<IkChainRecord>(chains, i);
    mdl.PutInt(at + AT(IkChainRecord, linkType), c.linkType);
    mdl.DeferString(at, at, c.name);
    // Link offsets count from the chain record, and the links of one chain follow those of the
    // previous one.
    int64_t links = Table<IkLinkRecord>(mdl, c.links.size(), at + AT(IkChainRecord, linkCount),
                                        at + AT(IkChainRecord, linkOffset), at);
    for (size_t k = 0; k < c.links.size(); ++k) {
      IkLinkRecord r{};
      r.bone = c.links[k].bone;
      r.kneeDirection = c.links[k].kneeDirection;
      mdl.Put(Elem<IkLinkRecord>(links, k), r);
    }
  }
  int64_t inc = Table<IncludeModelRecord>(mdl, d.includeModels.size(), HDR(includeModelCount),
                                          HDR(includeModelOffset), 0);
  for (size_t i = 0; i < d.includeModels.size(); ++i) {
    int64_t at = Elem<IncludeModelRecord>(inc, i);
    // Both strings count from the same record: the label offset is its first field, the name
    // offset has its own.
    mdl.DeferString(at, at, d.includeModels[i].label);
    mdl.DeferString(at + AT(IncludeModelRecord, nameOffset), at, d.includeModels[i].name);
  }
}

}  // namespace

std::vector<uint8_t> BuildMdlImage(const ModelDescription& d, const AnimBlocks& blocks,
                                   const std::vector<AnimBlockRecord>& blockRecords) {
  Blob mdl;
  StudioHeader h{};
  std::memcpy(h.id, "IDST", 4);
  h.version = d.version;
  std::memcpy(h.name, d.name.data(), std::min<size_t>(d.name.size(), 63));
  h.eyePosition = d.eyePosition;
  h.illumPosition = d.illumPosition;
  mdl.Append(h);
  AppendBones(mdl, d);
  AppendHitboxes(mdl, d);
  AppendAnimations(mdl, d, blocks);
  AppendSequences(mdl, d);
  AppendMaterials(mdl, d);
  AppendBodyParts(mdl, d);
  AppendFlexTables(mdl, d);
  AppendRigging(mdl, d);
  AppendRiggingExtras(mdl, d);
  int64_t records = Table<AnimBlockRecord>(mdl, blockRecords.size(), HDR(animBlockCount),
                                           HDR(animBlockOffset), 0);
  for (size_t i = 0; i < blockRecords.size(); ++i)
    mdl.Put(Elem<AnimBlockRecord>(records, i), blockRecords[i]);
  mdl.DeferString(HDR(surfacePropOffset), 0, d.surfaceProp);
  mdl.Put<int32_t>(HDR(contents), d.contents);
  mdl.DeferString(HDR(animBlockNameOffset), 0, d.animBlockName);
  if (d.keyValues) {
    mdl.PutInt(HDR(keyValueOffset), mdl.size());
    mdl.PutInt(HDR(keyValueSize), static_cast<int64_t>(d.keyValues->size() + 1));
    mdl.bytes().insert(mdl.bytes().end(), d.keyValues->begin(), d.keyValues->end());
    mdl.Append<uint8_t>(0);
  }
  mdl.WriteStrings();
  mdl.PutInt(HDR(length), mdl.size());
  return mdl.bytes();
}

}  // namespace kw::test
