#include "decompiler/mesh/SmdMeshWriter.h"

#include "common/Format.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/SmdNumbers.h"

namespace kw {
namespace {

constexpr size_t kChunk = 1 << 16;

// Lines are built with "\r\n" ends in a local buffer and handed over in large raw pieces.
class LineBuffer {
 public:
  explicit LineBuffer(TextWriter& out) : out_(out) { text_.reserve(kChunk + 512); }
  ~LineBuffer() { Flush(); }
  std::string& text() { return text_; }
  void EndLine() {
    text_.append("\r\n");
    if (text_.size() >= kChunk) Flush();
  }
  void Flush() {
    out_.WriteRaw(text_);
    text_.clear();
  }

 private:
  TextWriter& out_;
  std::string text_;
};

// The bone with the largest weight; the first of equal weights wins, all-zero weights give 0.
int ParentBone(const StudioVertex& v, int links) {
  float best = 0.0f;
  int bone = 0;
  for (int k = 0; k < links; ++k) {
    if (v.weight[k] > best) {
      best = v.weight[k];
      bone = v.bone[k];
    }
  }
  return bone;
}

void AppendVertexLine(std::string& out, const StudioVertex& v, bool withWeights) {
  // boneCount is 1 to 3 in a sound file; the record has room for three links only.
  int links = v.boneCount > 3 ? 3 : v.boneCount;
  AppendInt(out, ParentBone(v, links));
  AppendSpacedNumber(out, v.position.x);
  AppendSpacedNumber(out, v.position.y);
  AppendSpacedNumber(out, v.position.z);
  AppendSpacedNumber(out, v.normal.x);
  AppendSpacedNumber(out, v.normal.y);
  AppendSpacedNumber(out, v.normal.z);
  AppendSpacedNumber(out, v.texCoord[0]);
  AppendSpacedNumber(out, 0.0f - v.texCoord[1]);  // 0 - v: a v of 0 stays "0.000000"
  if (!withWeights) return;
  out.push_back(' ');
  AppendInt(out, links);
  for (int k = 0; k < links; ++k) {
    out.push_back(' ');
    AppendInt(out, v.bone[k]);
    AppendSpacedNumber(out, v.weight[k]);
  }
}

MeshWriteResult Damaged(std::string reason) {
  return {MeshWriteEnd::Damaged, std::move(reason)};
}

// The triangle lists of one strip group; strips of triangle-strip kind are skipped.
MeshWriteResult AppendStripGroup(const LoadedModel& model, const Rec<StripGroupRecord>& group,
                                 const VertexSpan& meshVertices, std::string_view material,
                                 bool withWeights, LineBuffer& lines) {
  Result<RecordArray<StripRecord>> strips = model.Strips(group);
  if (!strips) return Damaged(strips.error());
  Result<RecordArray<StripVertex>> stripVertices = model.StripVertices(group);
  if (!stripVertices) return Damaged(stripVertices.error());
  Result<RecordArray<uint16_t>> indices = model.StripIndices(group);
  if (!indices) return Damaged(indices.error());
  for (Rec<StripRecord> strip : *strips) {
    if (strip->flags & kStripIsTriangleStrip) continue;
    if (strip->indexCount < 0) return Damaged("strip file: a strip has a negative index count");
    for (int64_t j = 0; j < strip->indexCount; ++j) {
      int64_t swapped = j % 3 == 1 ? j + 1 : j % 3 == 2 ? j - 1 : j;  // winding 0, 2, 1
      int64_t at = int64_t{strip->indexOffset} + swapped;
      if (at < 0 || at >= indices->size())
        return Damaged("strip file: index " + std::to_string(at) +
                       " lies outside the index table of its strip group (" +
                       std::to_string(indices->size()) + ")");
      uint16_t index = (*indices)[at].data;
      if (index >= stripVertices->size())
        return Damaged("strip file: vertex " + std::to_string(index) +
                       " lies outside the vertex table of its strip group (" +
                       std::to_string(stripVertices->size()) + ")");
      std::optional<StudioVertex> v = meshVertices.Get((*stripVertices)[index]->meshVertex);
      if (!v) {
        Result<StudioVertex> why =
            model.GetMeshVertex(meshVertices, (*stripVertices)[index]->meshVertex);
        return Damaged(why ? std::string("vertex file: a vertex is missing") : why.error());
      }
      std::string& out = lines.text();
      if (j % 3 == 0) {
        out.append(material);
        out.append(".tga");
        lines.EndLine();
      }
      AppendVertexLine(lines.text(), *v, withWeights);
      lines.EndLine();
    }
  }
  return {};
}

MeshWriteResult AppendTriangles(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                                const Rec<StripLodRecord>& lod, bool withWeights,
                                LineBuffer& lines) {
  Result<RecordArray<MeshRecord>> meshes = model.Meshes(modelRecord);
  if (!meshes) return Damaged(meshes.error());
  Result<RecordArray<StripMeshRecord>> stripMeshes = model.StripMeshes(lod);
  if (!stripMeshes) return Damaged(stripMeshes.error());
  for (int64_t k = 0; k < meshes->size(); ++k) {
    Rec<MeshRecord> mesh = (*meshes)[k];
    Result<Rec<StripMeshRecord>> stripMesh = stripMeshes->At(k);
    if (!stripMesh) return Damaged("strip file: " + stripMesh.error());
    std::string material(model.TextureName(mesh->material));
    Result<RecordArray<StripGroupRecord>> groups = model.StripGroups(*stripMesh);
    if (!groups) return Damaged(groups.error());
    if (groups->empty()) continue;
    Result<VertexSpan> meshVertices = model.GetMeshVertexData(mesh);
    if (!meshVertices) return {MeshWriteEnd::NoVertexData, meshVertices.error()};
    for (Rec<StripGroupRecord> group : *groups) {
      MeshWriteResult r =
          AppendStripGroup(model, group, *meshVertices, material, withWeights, lines);
      if (r.end != MeshWriteEnd::Complete) return r;
    }
  }
  return {};
}

}  // namespace

Status AppendBoneNodes(const LoadedModel& model, std::string& out) {
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) return Fail(bones.error());
  for (int64_t i = 0; i < bones->size(); ++i) {
    Rec<BoneRecord> bone = (*bones)[i];
    out.append("  ");
    AppendInt(out, i);
    out.append(" \"");
    out.append(model.NameOf(bone, bone->nameOffset));
    out.append("\" ");
    AppendInt(out, bone->parent);
    out.append("\r\n");
  }
  return Ok();
}

Status AppendRestPose(const LoadedModel& model, std::string& out) {
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) return Fail(bones.error());
  for (int64_t i = 0; i < bones->size(); ++i) {
    Rec<BoneRecord> bone = (*bones)[i];
    out.append("  ");
    AppendInt(out, i);
    AppendSpacedNumber(out, bone->position.x);
    AppendSpacedNumber(out, bone->position.y);
    AppendSpacedNumber(out, bone->position.z);
    AppendSpacedNumber(out, bone->rotation.x);
    AppendSpacedNumber(out, bone->rotation.y);
    AppendSpacedNumber(out, bone->rotation.z);
    out.append("\r\n");
  }
  return Ok();
}

MeshWriteResult WriteMeshSmd(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                             const Rec<StripLodRecord>& lod, int options, TextWriter& out) {
  LineBuffer lines(out);
  std::string& text = lines.text();
  text.append("version 1\r\nnodes\r\n");
  if (Status s = AppendBoneNodes(model, text); !s) return Damaged(s.error());
  text.append("end\r\nskeleton\r\ntime 0\r\n");
  if (Status s = AppendRestPose(model, text); !s) return Damaged(s.error());
  text.append("end\r\ntriangles\r\n");
  lines.Flush();
  bool withWeights = (options & kDecompileNoWeights) == 0;
  MeshWriteResult r = AppendTriangles(model, modelRecord, lod, withWeights, lines);
  if (r.end != MeshWriteEnd::Complete) return r;
  lines.text().append("end\r\n");
  return r;
}

}  // namespace kw
