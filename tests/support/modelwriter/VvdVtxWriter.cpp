// The vertex file (.vvd) and strip file (.vtx) images of a described model.
#include <algorithm>
#include <cstddef>

#include "support/modelwriter/Blob.h"
#include "support/modelwriter/WriterInternals.h"

namespace kw::test {

// Turns a model description into two binary images: a vertex file with one flat vertex array, and
// a strip file of nested tables running from body parts down to strips. Both are built by
// appending to a blob and then patching counts and offsets into records already placed, so a
// parent's table is reserved before its children are written. The images agree through vertex
// order: the strip file stores indices local to a mesh, while the flat array runs by body part,
// model and mesh. A change to that order in one place must be matched in the other.
std::vector<StudioVertex> AllMeshVertices(const ModelDescription& d) {
  std::vector<StudioVertex> all;
  for (const MdlBodyPart& part : d.bodyParts)
    for (const MdlModel& model : part.models)
      for (const MdlMesh& mesh : model.meshes)
        all.insert(all.end(), mesh.vertices.begin(), mesh.vertices.end());
  return all;
}

// Stated levels are returned as they are. Otherwise the model gets a single level with one strip
// group per mesh, and a mesh without vertices still gets an empty group, so mesh positions stay in
// step with the model.
std::vector<MdlLod> LodsOf(const MdlModel& model) {
  if (!model.lods.empty()) return model.lods;
  MdlLod lod;
  for (const MdlMesh& mesh : model.meshes) {
    MdlStripGroup group;
    // Group vertex i refers to mesh vertex i, which is why the triangle corners below can be
    // copied as group indices without remapping. The 16-bit index limits a mesh to 65,536
    // vertices.
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
      group.meshVertices.push_back(static_cast<uint16_t>(i));
    for (const auto& t : mesh.triangles)
      group.indices.insert(group.indices.end(), t.begin(), t.end());
    MdlStripMesh stripMesh;
    stripMesh.groups.push_back(group);
    lod.meshes.push_back(stripMesh);
  }
  return {lod};
}

// The levels of detail the strip file states (the vertex file states as many).
int32_t StripLodCount(const ModelDescription& d) {
  if (d.vtx.lodCount != 0) return d.vtx.lodCount;
  int32_t count = 1;
  for (const MdlBodyPart& part : d.bodyParts)
    for (const MdlModel& model : part.models)
      count = std::max<int32_t>(count, static_cast<int32_t>(LodsOf(model).size()));
  return count;
}

std::vector<uint8_t> BuildVvdImage(const ModelDescription& d) {
  const VvdOptions& o = d.vvd;
  std::vector<StudioVertex> vertices =
      o.storedVertices.empty() ? AllMeshVertices(d) : o.storedVertices;
  Blob vvd;
  VertexFileHeader h{};
  std::memcpy(h.id, o.id, 4);
  h.version = o.version;
  h.lodCount = StripLodCount(d);
  for (int32_t l = 0; l < std::clamp<int32_t>(h.lodCount, 0, 8); ++l)
    h.lodVertexCount[l] = static_cast<int32_t>(AllMeshVertices(d).size());
  h.fixupCount = static_cast<int32_t>(o.fixups.size());
  vvd.Append(h);
  int64_t fixups = vvd.size();
  for (const VertexFixupRecord& f : o.fixups) vvd.Append(f);
  vvd.Align(16);
  int64_t vertexData = vvd.size();
  for (const StudioVertex& v : vertices) vvd.Append(v);
  int64_t tangents = vvd.Reserve(static_cast<int64_t>(vertices.size()) * kTangentStride);
  vvd.PutInt(offsetof(VertexFileHeader, fixupTableOffset), o.fixups.empty() ? 0 : fixups);
  vvd.PutInt(offsetof(VertexFileHeader, vertexDataOffset), vertexData);
  vvd.PutInt(offsetof(VertexFileHeader, tangentDataOffset), tangents);
  return vvd.bytes();
}

namespace {

#define VTX(Type, field) static_cast<int64_t>(offsetof(Type, field))

class VtxBuilder {
 public:
  VtxBuilder(const ModelDescription& d) : d_(d) {
    stride_ = d.vtx.stripGroupStride
                  ? d.vtx.stripGroupStride
                  : (d.version == kVersionWithLongStripGroups ? kLongStripGroupStride
                                                              : kShortStripGroupStride);
    lodCount_ = StripLodCount(d);
  }

  std::vector<uint8_t> Build() {
    StripFileHeader h{};
    h.version = d_.vtx.version;
    h.vertexCacheSize = 24;
    h.maxBonesPerStrip = 53;
    h.maxBonesPerTriangle = 9;
    h.maxBonesPerVertex = 3;
    h.lodCount = lodCount_;
    h.bodyPartCount = static_cast<int32_t>(d_.bodyParts.size());
    out_.Append(h);
    // The base is 0 because the header lies at the start of the image, so this offset is absolute.
    // The tables below store offsets relative to the record that owns them.
    int64_t parts = Reserve(d_.bodyParts.size(), sizeof(StripBodyPartRecord), 0,
                            VTX(StripFileHeader, bodyPartOffset));
    for (size_t p = 0; p < d_.bodyParts.size(); ++p) {
      const auto& models = d_.bodyParts[p].models;
      int64_t part = parts + static_cast<int64_t>(p * sizeof(StripBodyPartRecord));
      out_.PutInt(part, static_cast<int64_t>(models.size()));
      int64_t table = Reserve(models.size(), sizeof(StripModelRecord), part,
                              part + VTX(StripBodyPartRecord, modelOffset));
      for (size_t m = 0; m < models.size(); ++m)
        WriteModel(models[m], table + static_cast<int64_t>(m * sizeof(StripModelRecord)));
    }
    return out_.bytes();
  }

 private:
  // Sets aside n records at the end of the blob and stores their distance from base in
  // offsetField. For a record at 36 whose table lands at 60, the stored value is 24. With n zero
  // an offset is still stored, pointing at the current end.
  int64_t Reserve(size_t n, size_t size, int64_t base, int64_t offsetField) {
    int64_t at = out_.Reserve(static_cast<int64_t>(n * size));
    out_.PutInt(offsetField, at - base);
    return at;
  }

  void WriteModel(const MdlModel& model, int64_t at) {
    std::vector<MdlLod> lods = LodsOf(model);
    // Brings the model to the level count stated in the header: missing levels become empty ones
    // without meshes, and surplus levels are dropped when the description sets a smaller count.
    lods.resize(static_cast<size_t>(lodCount_));
    out_.PutInt(at, lodCount_);
    int64_t table =
        Reserve(lods.size(), sizeof(StripLodRecord), at, at + VTX(StripModelRecord, lodOffset));
    for (size_t l = 0; l < lods.size(); ++l) {
      int64_t lod = table + static_cast<int64_t>(l * sizeof(StripLodRecord));
      out_.PutInt(lod, static_cast<int64_t>(lods[l].meshes.size()));
      out_.Put<float>(lod + VTX(StripLodRecord, switchPoint), lods[l].switchPoint);
      int64_t meshes = Reserve(lods[l].meshes.size(), sizeof(StripMeshRecord), lod,
                               lod + VTX(StripLodRecord, meshOffset));
      for (size_t k = 0; k < lods[l].meshes.size(); ++k)
        WriteMesh(lods[l].meshes[k], meshes + static_cast<int64_t>(k * sizeof(StripMeshRecord)));
    }
  }

  void WriteMesh(const MdlStripMesh& mesh, int64_t at) {
    out_.PutInt(at, static_cast<int64_t>(mesh.groups.size()));
    out_.Put<uint8_t>(at + VTX(StripMeshRecord, flags), mesh.flags);
    // Groups are spaced by stride_ rather than by the size of StripGroupRecord, and the loop below
    // must step by the same amount. Reserving them together keeps them contiguous, as their
    // vertices, indices and strips are appended later.
    int64_t groups = out_.Reserve(static_cast<int64_t>(mesh.groups.size()) * stride_);
    out_.PutInt(at + VTX(StripMeshRecord, stripGroupOffset), groups - at);
    for (size_t g = 0; g < mesh.groups.size(); ++g)
      WriteGroup(mesh.groups[g], groups + static_cast<int64_t>(g) * stride_);
  }

  void WriteGroup(const MdlStripGroup& group, int64_t at) {
    std::vector<MdlStrip> strips = group.strips;
    // Without stated strips, one strip spans the whole group: two triangles on four vertices give
    // a strip of 6 indices and 4 vertices.
    if (strips.empty())
      strips.push_back(MdlStrip{0, static_cast<int32_t>(group.indices.size()), 0,
                                static_cast<int32_t>(group.meshVertices.size()), 0});
    out_.PutInt(at + VTX(StripGroupRecord, vertexCount),
                static_cast<int64_t>(group.meshVertices.size()));
    out_.PutInt(at + VTX(StripGroupRecord, indexCount), static_cast<int64_t>(group.indices.size()));
    out_.PutInt(at + VTX(StripGroupRecord, stripCount), static_cast<int64_t>(strips.size()));
    out_.Put<uint8_t>(at + VTX(StripGroupRecord, flags), group.flags);
    // The blob's size is where the next append lands, so each of the three offsets must be taken
    // just before its own array is written.
    out_.PutInt(at + VTX(StripGroupRecord, vertexOffset), out_.size() - at);
    for (uint16_t v : group.meshVertices) {
      StripVertex sv{};
      sv.boneCount = 1;
      sv.meshVertex = v;
      out_.Append(sv);
    }
    out_.PutInt(at + VTX(StripGroupRecord, indexOffset), out_.size() - at);
    for (uint16_t i : group.indices) out_.Append(i);
    out_.PutInt(at + VTX(StripGroupRecord, stripOffset), out_.size() - at);
    for (const MdlStrip& s : strips) {
      StripRecord r{};
      r.indexCount = s.indexCount;
      r.indexOffset = s.indexOffset;
      r.vertexCount = s.vertexCount;
      r.vertexOffset = s.vertexOffset;
      r.boneCount = 1;
      r.flags = s.flags;
      out_.Append(r);
    }
  }

  // Held by reference, so the description must outlive the builder. Build appends to out_ without
  // clearing it, so a builder serves for one image.
  const ModelDescription& d_;
  Blob out_;
  int64_t stride_ = kShortStripGroupStride;
  int32_t lodCount_ = 1;
};

}  // namespace

std::vector<uint8_t> BuildVtxImage(const ModelDescription& d) {
  return VtxBuilder(d).Build();
}

}  // namespace kw::test
