// Strip group layout check: a walk over the whole strip file with one stride. A wrong stride
// misreads every strip group after the first of a mesh, which shows as counts, offsets or
// indices that leave the file or their group.
#include "decompiler/loader/StripLayout.h"

#include <string>

namespace kw {

namespace {

class StripWalk {
 public:
  // The budget counts records, not bytes: a file of 3000 bytes allows 4024. A record takes at
  // least one byte, so tables that share nothing stay within it.
  StripWalk(const ByteReader& strip, const StripFileHeader& header, int64_t stride)
      : strip_(strip), header_(header), stride_(stride), budget_(strip.size() + 1024) {}

  Status Walk(int32_t bodyPartCount) {
    if (header_.lodCount < 0)
      return Fail(ErrorKind::Damaged, "strip file: the level of detail count " +
                                          std::to_string(header_.lodCount) + " is negative");
    auto parts =
        strip_.Array<StripBodyPartRecord>(header_.bodyPartOffset, bodyPartCount, "body part table");
    if (!parts) return parts.failure();
    for (Rec<StripBodyPartRecord> part : *parts) {
      auto models = strip_.Array<StripModelRecord>(part.At(part->modelOffset), part->modelCount,
                                                   "model table of a body part");
      if (!models) return models.failure();
      if (Status s = Spend(models->size()); !s) return s;
      for (Rec<StripModelRecord> model : *models)
        if (Status s = WalkModel(model); !s) return s;
    }
    return Ok();
  }

 private:
  // Shared tables could make a small file describe an endless walk; the work is capped by what
  // a file of this size can hold when nothing is shared.
  Status Spend(int64_t items) {
    budget_ -= items;
    if (budget_ < 0)
      return Fail(ErrorKind::Damaged,
                  "strip file: its tables refer to more data than the file holds");
    return Ok();
  }

  Status WalkModel(const Rec<StripModelRecord>& model) {
    auto lods = strip_.Array<StripLodRecord>(model.At(model->lodOffset), header_.lodCount,
                                             "level of detail table of a model");
    if (!lods) return lods.failure();
    if (Status s = Spend(lods->size()); !s) return s;
    for (Rec<StripLodRecord> lod : *lods) {
      auto meshes = strip_.Array<StripMeshRecord>(lod.At(lod->meshOffset), lod->meshCount,
                                                  "mesh table of a level of detail");
      if (!meshes) return meshes.failure();
      if (Status s = Spend(meshes->size()); !s) return s;
      for (Rec<StripMeshRecord> mesh : *meshes) {
        auto groups =
            strip_.Array<StripGroupRecord>(mesh.At(mesh->stripGroupOffset), mesh->stripGroupCount,
                                           "strip group table of a mesh", stride_);
        if (!groups) return groups.failure();
        if (Status s = Spend(groups->size()); !s) return s;
        for (Rec<StripGroupRecord> group : *groups)
          if (Status s = WalkGroup(group); !s) return s;
      }
    }
    return Ok();
  }

  Status WalkGroup(const Rec<StripGroupRecord>& group) {
    auto vertices = strip_.Array<StripVertex>(group.At(group->vertexOffset), group->vertexCount,
                                              "vertex table of a strip group");
    if (!vertices) return vertices.failure();
    auto indices = strip_.Array<uint16_t>(group.At(group->indexOffset), group->indexCount,
                                          "index table of a strip group");
    if (!indices) return indices.failure();
    auto strips = strip_.Array<StripRecord>(group.At(group->stripOffset), group->stripCount,
                                            "strip table of a strip group");
    if (!strips) return strips.failure();
    if (Status s = Spend(vertices->size() + indices->size() + strips->size()); !s) return s;
    for (Rec<uint16_t> index : *indices)
      if (index.data >= vertices->size())
        return Fail(ErrorKind::Damaged, "strip file: index " + std::to_string(index.data) +
                                            " at offset " + std::to_string(index.pos) +
                                            " names a vertex outside its strip group (" +
                                            std::to_string(vertices->size()) + " vertices)");
    for (Rec<StripRecord> strip : *strips) {
      const StripRecord& s = *strip;
      bool indicesFit = s.indexOffset >= 0 && s.indexCount >= 0 &&
                        int64_t{s.indexOffset} + s.indexCount <= indices->size();
      bool verticesFit = s.vertexOffset >= 0 && s.vertexCount >= 0 &&
                         int64_t{s.vertexOffset} + s.vertexCount <= vertices->size();
      if (!indicesFit || !verticesFit)
        return Fail(ErrorKind::Damaged, "strip file: the strip at offset " +
                                            std::to_string(strip.pos) +
                                            " reaches outside its strip group");
    }
    return Ok();
  }

  // Held by reference, so the reader and the header must outlive the walk.
  const ByteReader& strip_;
  const StripFileHeader& header_;
  int64_t stride_;
  int64_t budget_;
};

}  // namespace

Status CheckStripLayout(const ByteReader& strip, const StripFileHeader& header,
                        int32_t bodyPartCount, int64_t stripGroupStride) {
  // A fresh walk for each call gives each stride the full budget.
  return StripWalk(strip, header, stripGroupStride).Walk(bodyPartCount);
}

StripGroupLayout ChooseStripGroupLayout(const ByteReader& strip, const StripFileHeader& header,
                                        int32_t bodyPartCount, int32_t modelVersion) {
  const int64_t preferred =
      modelVersion == kVersionWithLongStripGroups ? kLongStripGroupStride : kShortStripGroupStride;
  const int64_t other =
      preferred == kLongStripGroupStride ? kShortStripGroupStride : kLongStripGroupStride;
  StripGroupLayout layout;
  // A file with at most one group per mesh offers little to tell the strides apart, so the stride
  // expected for the model version goes first and wins when both would pass.
  Status first = CheckStripLayout(strip, header, bodyPartCount, preferred);
  if (first) {
    layout.stride = preferred;
    return layout;
  }
  if (CheckStripLayout(strip, header, bodyPartCount, other)) {
    layout.stride = other;
    return layout;
  }
  // Neither stride fits. The error kept is that of the expected stride, the second one being
  // dropped, and MakeLoadedModel refuses the model with this text.
  layout.stride = preferred;
  layout.consistent = false;
  layout.problem = first.error();
  return layout;
}

}  // namespace kw
