// Writes one reference or LOD SMD: the bones, the rest pose, and the triangles of every mesh of a
// model at one level of detail, read from the strip file and the vertex file.
#pragma once

#include <string>

#include "decompiler/loader/LoadedModel.h"

namespace kw {

class TextWriter;
class WorkerPool;

// How writing a mesh SMD ended: it ran to "end", or stopped at a vertex when the vertex file is
// unusable (no message is shown for that), or at a record the files cannot back.
enum class MeshWriteEnd { Complete, NoVertexData, Damaged };

struct MeshWriteResult {
  MeshWriteEnd end = MeshWriteEnd::Complete;
  std::string reason;  // why it stopped
};

// "version 1" through the last "end". options: kDecompileNoWeights leaves out the weight links.
// With workers, the triangle lines are formatted on the job's pool and written in order; the
// file is the same either way.
MeshWriteResult WriteMeshSmd(const LoadedModel& model, const Rec<ModelRecord>& modelRecord,
                             const Rec<StripLodRecord>& lod, int options, TextWriter& out,
                             WorkerPool* workers = nullptr);

}  // namespace kw
