// The vertex lookups of a LoadedModel: the vertex file is read and fixed up the first time a
// model or mesh asks for its vertices, then kept beside the other images for the whole job.
#include <string>

#include "common/Paths.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/LoadedModelCaches.h"
#include "decompiler/loader/ModelFileSource.h"
#include "decompiler/loader/ModelFiles.h"

namespace kw {

Result<const VertexFileImage*> LoadedModel::VertexFile() const {
  Caches& c = *caches_;
  if (!c.vertexTried) {
    c.vertexTried = true;
    std::string path = VertexFileName(mdlPath_);
    if (!c.givenVertexImage)
      if (std::optional<std::string> found = Files().Find(path)) path = *found;
    Result<std::vector<uint8_t>> image =
        c.givenVertexImage ? Result<std::vector<uint8_t>>(std::move(*c.givenVertexImage))
                           : Files().Read(path);
    c.givenVertexImage.reset();
    // The vertex file goes with the model: whatever keeps it from use, missing or damaged, is a
    // companion's fault.
    if (!image) {
      c.vertexError = Fail(ErrorKind::Companion, "Unable to load vertex file " + path);
    } else {
      Result<VertexFileImage> fixed = ApplyVertexFixups(std::move(*image), path);
      if (fixed)
        c.vertexFile = std::move(*fixed);
      else
        c.vertexError = Fail(ErrorKind::Companion, fixed.error());
    }
  }
  if (!c.vertexFile) return c.vertexError;
  return &*c.vertexFile;
}

Result<VertexSpan> LoadedModel::GetModelVertexData(const Rec<ModelRecord>& model) const {
  Result<const VertexFileImage*> file = VertexFile();
  if (!file) return file.failure();
  const VertexFileImage& vf = **file;
  if (!vf.hasIdentifier)
    return Fail(ErrorKind::Companion, "vertex file " + vf.path + " does not start with \"IDSV\"");
  if (vf.vertices.empty())
    return Fail(ErrorKind::Companion, "vertex file " + vf.path + " holds no vertex array");
  VertexSpan span;
  span.vertices = vf.vertices;
  // vertexIndex is a byte position; the division is unsigned, as the engine does it.
  span.first = static_cast<int64_t>(static_cast<uint32_t>(model->vertexIndex) / 48u);
  return span;
}

Result<VertexSpan> LoadedModel::GetMeshVertexData(const Rec<MeshRecord>& mesh) const {
  Result<Rec<ModelRecord>> model = OwningModel(mesh);
  if (!model) return model.failure();
  Result<VertexSpan> span = GetModelVertexData(*model);
  if (!span) return span;
  span->first += mesh->vertexOffset;
  return span;
}

Result<StudioVertex> LoadedModel::GetMeshVertex(const VertexSpan& meshVertices, int64_t n) const {
  std::optional<StudioVertex> v = meshVertices.Get(n);
  if (!v)
    return Fail(ErrorKind::Companion, "vertex file: vertex " +
                                          std::to_string(meshVertices.first + n) +
                                          " is outside the vertex array of " +
                                          std::to_string(meshVertices.vertices.size()));
  return *v;
}

}  // namespace kw
