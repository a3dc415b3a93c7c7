#include "decompiler/mesh/SmdMeshWriter.h"

#include "common/Format.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/SmdNumbers.h"
#include "decompiler/SmdSkeleton.h"
#include "decompiler/math/PropSpace.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

constexpr size_t kChunk = 1 << 16;
// Triangle corners per task of the worker pool: a few tens of kilobytes of text, so that handing
// out a task costs little beside formatting it.
constexpr int64_t kCornersPerTask = 384;
// The longest vertex line: the parent bone, eight numbers, the link count and three links.
constexpr size_t kMaxVertexLine = kMaxIntChars + 8 * (1 + kMaxFixedFloatChars) + 1 + kMaxIntChars +
                                  3 * (1 + kMaxIntChars + 1 + kMaxFixedFloatChars) + 2;

// Lines are built with "\r\n" ends in a local buffer and handed over in large raw pieces.
class LineBuffer {
 public:
  explicit LineBuffer(TextWriter& out) : out_(out) {}
  ~LineBuffer() { Flush(); }
  void Append(std::string_view text) {
    lines_.Append(text);
    if (lines_.size() >= kChunk) Flush();
  }
  void Flush() {
    out_.WriteRaw(lines_.view());
    lines_.Clear();
  }
  // A large piece made elsewhere, written after what the buffer holds without a copy into it.
  void WriteThrough(std::string_view text) {
    Flush();
    out_.WriteRaw(text);
  }

 private:
  TextWriter& out_;
  TextBlock lines_;
};

// The bone of weight link k: a signed byte in the vertex file (a model has at most 128 bones, 0 to
// 127); a negative one, from a damaged file, is written as read, like every other field.
int LinkBone(const StudioVertex& v, int k) {
  return static_cast<int>(v.bone[k]);
}

// The bone with the largest weight; the first of equal weights wins, all-zero weights give 0.
int ParentBone(const StudioVertex& v, int links) {
  float best = 0.0f;
  int bone = 0;
  for (int k = 0; k < links; ++k) {
    if (v.weight[k] > best) {
      best = v.weight[k];
      bone = LinkBone(v, k);
    }
  }
  return bone;
}

// How the vertex lines are written: with or without their weight links, v as 0 - v (what
// the compiler turns into 1 + v) or as 1 - v (what it turns back into v), and positions and
// normals as stored or, for a static prop, turned back out of prop space.
struct VertexLineStyle {
  bool withWeights = true;
  bool exactUv = false;
  bool fromPropSpace = false;
};

// One vertex line with its "\r\n" at `p` (room for kMaxVertexLine); gives the end.
char* FormatVertexLine(char* p, const StudioVertex& v, VertexLineStyle style) {
  // boneCount is 1 to 3 in a sound file; the record has room for three links only.
  int links = v.boneCount > 3 ? 3 : v.boneCount;
  p = FormatInt(p, ParentBone(v, links));
  Vector3 position{v.position.x, v.position.y, v.position.z};
  Vector3 normal{v.normal.x, v.normal.y, v.normal.z};
  if (style.fromPropSpace) {
    position = PropSpaceToModel(position);
    normal = PropSpaceToModel(normal);
  }
  p = FormatSpacedNumber(p, position.x);
  p = FormatSpacedNumber(p, position.y);
  p = FormatSpacedNumber(p, position.z);
  p = FormatSpacedNumber(p, normal.x);
  p = FormatSpacedNumber(p, normal.y);
  p = FormatSpacedNumber(p, normal.z);
  p = FormatSpacedNumber(p, v.texCoord[0]);
  // 0 - v: a v of 0 stays "0.000000"
  p = FormatSpacedNumber(p, (style.exactUv ? 1.0f : 0.0f) - v.texCoord[1]);
  if (style.withWeights) {
    *p++ = ' ';
    p = FormatInt(p, links);
    for (int k = 0; k < links; ++k) {
      *p++ = ' ';
      p = FormatInt(p, LinkBone(v, k));
      p = FormatSpacedNumber(p, v.weight[k]);
    }
  }
  *p++ = '\r';
  *p++ = '\n';
  return p;
}

MeshWriteResult Damaged(std::string reason) {
  return {MeshWriteEnd::Damaged, std::move(reason)};
}

// The tables of one strip group that its strips index into, each checked against the strip file.
struct StripGroupTables {
  const LoadedModel& model;
  RecordArray<StripVertex> stripVertices;
  RecordArray<uint16_t> indices;
  const VertexSpan& meshVertices;
  std::string materialLine;  // "<material>.tga\r\n", before each triangle
  VertexLineStyle style;
};

// The lines of corners [from, to) of a triangle-list strip, appended to `lines`; stops at the
// first corner the tables cannot back and says why. Corners are taken 0, 2, 1 (the winding).
MeshWriteResult AppendCorners(const StripGroupTables& group, const StripRecord& strip, int64_t from,
                              int64_t to, TextBlock& lines) {
  for (int64_t j = from; j < to; ++j) {
    int64_t swapped = j % 3 == 1 ? j + 1 : j % 3 == 2 ? j - 1 : j;  // winding 0, 2, 1
    int64_t at = int64_t{strip.indexOffset} + swapped;
    if (at < 0 || at >= group.indices.size())
      return Damaged("strip file: index " + std::to_string(at) +
                     " lies outside the index table of its strip group (" +
                     std::to_string(group.indices.size()) + ")");
    uint16_t index = group.indices[at].data;
    if (index >= group.stripVertices.size())
      return Damaged("strip file: vertex " + std::to_string(index) +
                     " lies outside the vertex table of its strip group (" +
                     std::to_string(group.stripVertices.size()) + ")");
    const int64_t meshVertex = group.stripVertices[index]->meshVertex;
    std::optional<StudioVertex> v = group.meshVertices.Get(meshVertex);
    if (!v) {
      Result<StudioVertex> why = group.model.GetMeshVertex(group.meshVertices, meshVertex);
      return Damaged(why ? std::string("vertex file: a vertex is missing") : why.error());
    }
    if (j % 3 == 0) lines.Append(group.materialLine);
    lines.Commit(FormatVertexLine(lines.Room(kMaxVertexLine), *v, group.style));
  }
  return {};
}

// Corners of a strip that can be written: past the end of the index table every corner fails,
// so a count the table cannot back stops one triangle after it (where the failure is met).
int64_t CornersToVisit(const StripRecord& strip, int64_t indexTableSize) {
  if (strip.indexOffset < 0) return std::min<int64_t>(strip.indexCount, 1);
  const int64_t inTable = std::max<int64_t>(indexTableSize - strip.indexOffset, 0);
  return std::min<int64_t>(strip.indexCount, inTable + 2);
}

// The lines of one strip, formatted by the job's workers a few hundred corners per task and
// written in order up to the first corner that fails.
MeshWriteResult AppendStrip(const StripGroupTables& group, const StripRecord& strip,
                            WorkerPool* workers, LineBuffer& lines) {
  const int64_t corners = CornersToVisit(strip, group.indices.size());
  const size_t tasks = static_cast<size_t>((corners + kCornersPerTask - 1) / kCornersPerTask);
  MeshWriteResult end;
  RunInOrder(
      tasks > 1 ? workers : nullptr, tasks,
      [&](size_t i, TextBlock& text) {
        const int64_t from = static_cast<int64_t>(i) * kCornersPerTask;
        MeshWriteResult r =
            AppendCorners(group, strip, from, std::min(from + kCornersPerTask, corners), text);
        return r.end == MeshWriteEnd::Complete ? Ok()
                                               : Fail(ErrorKind::Damaged, std::move(r.reason));
      },
      [&](size_t, TextBlock& text, const Status& problem) {
        lines.WriteThrough(text.view());
        if (problem) return true;
        end = Damaged(problem.error());  // every corner that fails is a damaged record
        return false;
      });
  return end;
}

// The triangle lists of one strip group; strips of triangle-strip kind are skipped.
MeshWriteResult AppendStripGroup(const LoadedModel& model, const Rec<StripGroupRecord>& group,
                                 const VertexSpan& meshVertices, std::string_view material,
                                 VertexLineStyle style, WorkerPool* workers, LineBuffer& lines) {
  Result<RecordArray<StripRecord>> strips = model.Strips(group);
  if (!strips) return Damaged(strips.error());
  Result<RecordArray<StripVertex>> stripVertices = model.StripVertices(group);
  if (!stripVertices) return Damaged(stripVertices.error());
  Result<RecordArray<uint16_t>> indices = model.StripIndices(group);
  if (!indices) return Damaged(indices.error());
  const StripGroupTables tables{
      model, *stripVertices, *indices, meshVertices, std::string(material) + ".tga\r\n", style};
  for (Rec<StripRecord> strip : *strips) {
    if (strip->flags & kStripIsTriangleStrip) continue;
    if (strip->indexCount < 0) return Damaged("strip file: a strip has a negative index count");
    MeshWriteResult r = AppendStrip(tables, *strip, workers, lines);
    if (r.end != MeshWriteEnd::Complete) return r;
  }
  return {};
}

MeshWriteResult AppendTriangles(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                                const Rec<StripLodRecord>& lod, VertexLineStyle style,
                                WorkerPool* workers, LineBuffer& lines) {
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
          AppendStripGroup(model, group, *meshVertices, material, style, workers, lines);
      if (r.end != MeshWriteEnd::Complete) return r;
    }
  }
  return {};
}

}  // namespace

MeshWriteResult WriteMeshSmd(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                             const Rec<StripLodRecord>& lod, int options, TextWriter& out,
                             WorkerPool* workers) {
  std::string text = "version 1\r\nnodes\r\n";
  if (Status s = AppendBoneNodes(model, text); !s) return Damaged(s.error());
  text.append("end\r\nskeleton\r\ntime 0\r\n");
  if (Status s = AppendRestPose(model, text); !s) return Damaged(s.error());
  text.append("end\r\ntriangles\r\n");
  out.WriteRaw(text);
  LineBuffer lines(out);
  const VertexLineStyle style{(options & kDecompileNoWeights) == 0,
                              (options & kDecompileExactFrames) != 0,
                              (model.Header().flags & kHeaderStaticProp) != 0};
  MeshWriteResult r = AppendTriangles(model, modelRecord, lod, style, workers, lines);
  if (r.end != MeshWriteEnd::Complete) return r;
  lines.Append("end\r\n");
  return r;
}

}  // namespace kw
