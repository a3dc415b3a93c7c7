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
    Result<std::vector<uint8_t>> image = Fail("");
    if (c.givenVertexImage) {
      image = std::move(*c.givenVertexImage);
      c.givenVertexImage.reset();
    } else {
      if (std::optional<std::string> found = Files().Find(path)) path = *found;
      image = Files().Read(path);
    }
    if (!image) {
      c.vertexError = "Unable to load vertex file " + path;
    } else {
      Result<VertexFileImage> fixed = ApplyVertexFixups(std::move(*image), path);
      if (fixed)
        c.vertexFile = std::move(*fixed);
      else
        c.vertexError = fixed.error();
    }
  }
  if (!c.vertexFile) return Fail(c.vertexError);
  return &*c.vertexFile;
}

Result<VertexSpan> LoadedModel::GetModelVertexData(const Rec<ModelRecord>& model) const {
  Result<const VertexFileImage*> file = VertexFile();
  if (!file) return Fail(file.error());
  const VertexFileImage& vf = **file;
  if (!vf.hasIdentifier) return Fail("vertex file " + vf.path + " does not start with \"IDSV\"");
  if (vf.vertices.empty()) return Fail("vertex file " + vf.path + " holds no vertex array");
  VertexSpan span;
  span.vertices = vf.vertices;
  // vertexIndex is a byte position; the division is unsigned, as the engine does it.
  span.first = static_cast<int64_t>(static_cast<uint32_t>(model->vertexIndex) / 48u);
  return span;
}

Result<VertexSpan> LoadedModel::GetMeshVertexData(const Rec<MeshRecord>& mesh) const {
  Result<Rec<ModelRecord>> model = OwningModel(mesh);
  if (!model) return Fail(model.error());
  Result<VertexSpan> span = GetModelVertexData(*model);
  if (!span) return span;
  span->first += mesh->vertexOffset;
  return span;
}

Result<StudioVertex> LoadedModel::GetMeshVertex(const VertexSpan& meshVertices, int64_t n) const {
  std::optional<StudioVertex> v = meshVertices.Get(n);
  if (!v)
    return Fail("vertex file: vertex " + std::to_string(meshVertices.first + n) +
                " is outside the vertex array of " + std::to_string(meshVertices.vertices.size()));
  return *v;
}

}  // namespace kw
