#include "decompiler/flex/FlexFile.h"

#include <cstring>
#include <string>

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"
#include "decompiler/SmdSkeleton.h"
#include "decompiler/qc/QcToken.h"

namespace kw {
namespace {

constexpr std::string_view kDefaultFlexName = "default";

// A model file can back far more descriptors and bones than any real face has, and the VTA
// header repeats every bone in every frame: refuse a product that only a damaged file asks for.
constexpr int64_t kMaxVtaHeaderLines = 50'000'000;

// The longest vertex line: the indent, the number, six numbers and the line end.
constexpr size_t kMaxVertexLine = 4 + kMaxIntChars + 6 * (1 + kMaxFixedFloatChars) + 2;

void AppendVertexLine(TextBlock& out, int64_t i, const Vec3f& p, const Vec3f& n) {
  char* at = out.Room(kMaxVertexLine);
  std::memcpy(at, "    ", 4);
  at = FormatInt(at + 4, i);
  at = FormatSpacedNumber(at, p.x);
  at = FormatSpacedNumber(at, p.y);
  at = FormatSpacedNumber(at, p.z);
  at = FormatSpacedNumber(at, n.x);
  at = FormatSpacedNumber(at, n.y);
  at = FormatSpacedNumber(at, n.z);
  *at++ = '\r';
  *at++ = '\n';
  out.Commit(at);
}

void FlushIfLarge(std::string& text, TextWriter& out) {
  if (text.size() < (1 << 16)) return;
  out.WriteRaw(text);
  text.clear();
}
void FlushIfLarge(TextBlock& text, TextWriter& out) {
  if (text.size() < (1 << 16)) return;
  out.WriteRaw(text.view());
  text.Clear();
}

// Gives descriptor d its frames — one per eyelid field naming it, then one when a mesh has a
// flex of it (the first mesh that has one; only the first mesh for a lid descriptor, whose
// search ends after that mesh because it already holds a frame) — and writes its QC line.
void NumberDescriptor(const LoadedModel& model, const FlexIndex& index, int64_t d, int& frame,
                      FlexTables& tables, TextWriter& qc) {
  size_t at = static_cast<size_t>(d);
  auto lids = index.lidNames.find(d);
  if (lids != index.lidNames.end() && lids->second > 0) {
    // An eyelid's descriptor is the eyelid line's flex: a "flex" line of the same name would
    // make it twice. Its mesh deltas go under the lid's frame.
    frame += lids->second;
    tables.flexFrame[at] = frame;
    tables.flexUsed[at] = 1;
    return;
  }
  const auto& sources = tables.flexFrame[at] != 0 ? index.firstMeshFlex : index.firstFlex;
  auto found = sources.find(d);
  if (found == sources.end()) {
    // The compiler makes the descriptor "default" for the flex file's rest frame; without the
    // line the model would lose it and every later descriptor would move up one.
    if (model.FlexDescName(d) == kDefaultFlexName) qc.Write("          defaultflex frame 0\n");
    return;
  }
  const Rec<FlexRecord>& flex = found->second;
  tables.flexFrame[at] = ++frame;
  tables.flexUsed[at] = 1;
  // The rules name the flex bare (qc::BareWord): its line names it the same way.
  std::string name = qc::BareWord(model.FlexDescName(d), "");
  if (flex->flexPair != 0) {
    if (!name.empty()) name.pop_back();
    if (tables.Holds(flex->flexPair)) tables.flexUsed[static_cast<size_t>(flex->flexPair)] = 1;
    qc.Printf("          flexpair \"%s\" 1.0 frame %d\n", name.c_str(), frame);
  } else {
    qc.Printf("          flex \"%s\" frame %d\n", name.c_str(), frame);
  }
}

Status WriteRestFrame(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                      const VertexSpan& vertices, TextWriter& vta) {
  TextBlock text;
  text.Append("time 0\r\n");
  for (int64_t i = 0; i < modelRecord->vertexCount; ++i) {
    Result<StudioVertex> v = model.GetMeshVertex(vertices, i);
    if (!v) return v.failure();
    AppendVertexLine(text, i, v->position, v->normal);
    FlushIfLarge(text, vta);
  }
  vta.WriteRaw(text.view());
  return Ok();
}

}  // namespace

Status WriteVtaHeader(const LoadedModel& model, TextWriter& vta, int frames) {
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) return bones.failure();
  if ((int64_t{frames} + 1) * bones->size() > kMaxVtaHeaderLines)
    return Fail(ErrorKind::Refused, "model file: " + std::to_string(frames) + " flex frames over " +
                                        std::to_string(bones->size()) +
                                        " bones are more than a flex file can hold");
  std::string text = "version 1\r\nnodes\r\n";
  if (Status s = AppendBoneNodes(model, text); !s) return s;
  text.append("end\r\nskeleton\r\n");
  std::string pose;
  if (Status s = AppendRestPose(model, pose); !s) return s;
  for (int t = 0; t <= frames; ++t) {
    text.append("time ");
    AppendInt(text, t);
    text.append("\r\n");
    text.append(pose);
    FlushIfLarge(text, vta);
  }
  text.append("end\r\nvertexanimation\r\n");
  vta.WriteRaw(text);
  return Ok();
}

Status WriteFlexDeltas(const LoadedModel& model, const FlexIndex& index, int64_t d,
                       TextWriter& vta) {
  auto uses = index.uses.find(d);
  if (uses == index.uses.end()) return Ok();
  TextBlock text;
  for (const FlexUse& use : uses->second) {
    Result<VertexSpan> vertices = model.GetMeshVertexData(use.mesh);
    if (!vertices) return vertices.failure();
    Result<RecordArray<VertAnimRecord>> anims = model.VertAnims(use.flex);
    if (!anims) return anims.failure();
    for (Rec<VertAnimRecord> anim : *anims) {
      Result<StudioVertex> v = model.GetMeshVertex(*vertices, anim->index);
      if (!v) return v.failure();
      Vec3f p = v->position, n = v->normal;
      p.x += DecodeHalf(anim->delta[0]);
      p.y += DecodeHalf(anim->delta[1]);
      p.z += DecodeHalf(anim->delta[2]);
      n.x += DecodeHalf(anim->normalDelta[0]);
      n.y += DecodeHalf(anim->normalDelta[1]);
      n.z += DecodeHalf(anim->normalDelta[2]);
      AppendVertexLine(text, int64_t{anim->index} + use.mesh->vertexOffset, p, n);
      FlushIfLarge(text, vta);
    }
  }
  vta.WriteRaw(text.view());
  return Ok();
}

Result<int> WriteFlexFile(DecompileContext& context, const Rec<ModelRecord>& model, TextWriter& qc,
                          FlexTables& tables) {
  const LoadedModel& loaded = context.model;
  Result<RecordArray<FlexDescRecord>> descs = loaded.FlexDescs();
  if (!descs) return descs.failure();
  Result<FlexIndex> index = BuildFlexIndex(loaded, model);
  if (!index) return index.failure();

  tables.Reset(descs->size());
  int frame = 0;
  // The block goes into the QC once its file is written: the QC never names a missing file.
  std::string block;
  TextWriter blockWriter(&block);
  blockWriter.Printf("     flexfile \"%s\" {\n", tables.vtaName.c_str());
  for (int64_t d = 0; d < descs->size(); ++d)
    NumberDescriptor(loaded, *index, d, frame, tables, blockWriter);
  blockWriter.Write("     }\n");

  Result<std::unique_ptr<TextWriter>> vta = context.output.CreateOutputFile(tables.vtaName);
  if (!vta) {
    context.ReportProblem("Unable to open " + tables.vtaName);
    return 0;
  }
  context.AppendLog("Creating " + tables.vtaName + "\r\n");
  if (Status s = WriteVtaHeader(loaded, **vta, frame); !s) return s.failure();
  Result<VertexSpan> vertices = loaded.GetModelVertexData(model);
  if (!vertices) {
    // The flex file ends after its skeleton; without vertices there are no flexes to drive.
    context.ReportProblem(vertices.error());
    return 0;
  }
  if (Status s = WriteRestFrame(loaded, model, *vertices, **vta); !s) return s.failure();
  for (int64_t d = 0; d < descs->size(); ++d) {
    int f = tables.flexFrame[static_cast<size_t>(d)];
    if (f == 0) continue;
    (*vta)->Printf("time %d // %s\n", f, std::string(loaded.FlexDescName(d)).c_str());
    if (Status s = WriteFlexDeltas(loaded, *index, d, **vta); !s) return s.failure();
  }
  (*vta)->Write("end\n");
  if (Status closed = (*vta)->Close(); !closed) {
    context.ReportProblem(closed.error());
    return 0;
  }
  qc.WriteRaw(block);
  tables.vtaWritten = true;
  return frame;
}

}  // namespace kw
