#include "modelview/SceneGeometry.h"

#include <algorithm>
#include <limits>

namespace kw {
namespace {

class GeometryBuilder {
 public:
  GeometryBuilder(const LoadedModel& model, const SceneChoices& choices, SceneGeometry& out)
      : model_(model), choices_(choices), out_(out) {}

  bool Build() {
    if (model_.Header().bodyPartCount <= 0) return true;
    if (!model_.HasStripFile()) return Problem("the model has no strip file");
    if (model_.StripHeader().version > kMaxStripFileVersion)
      return Problem("the strip file's version is not known");
    Result<RecordArray<BodyPartRecord>> bodyParts = model_.BodyParts();
    if (!bodyParts) return Problem(bodyParts.error());
    Result<RecordArray<StripBodyPartRecord>> stripParts = model_.StripBodyParts();
    if (!stripParts) return Problem(stripParts.error());
    for (int64_t b = 0; b < bodyParts->size(); ++b) {
      Result<Rec<StripBodyPartRecord>> stripPart = stripParts->At(b);
      if (!stripPart) return Problem(stripPart.error());
      if (!BodyPart(b, (*bodyParts)[b], *stripPart)) return false;
    }
    return true;
  }

 private:
  bool Problem(const std::string& why) {
    if (out_.problem.empty()) out_.problem = why;
    return false;
  }

  bool BodyPart(int64_t b, const Rec<BodyPartRecord>& part, const Rec<StripBodyPartRecord>& strip) {
    Result<RecordArray<ModelRecord>> models = model_.Models(part);
    if (!models) return Problem(models.error());
    if (models->empty()) return true;
    int64_t m = static_cast<size_t>(b) < choices_.bodyGroups.size()
                    ? choices_.bodyGroups[static_cast<size_t>(b)]
                    : 0;
    if (m < 0 || m >= models->size()) m = 0;
    Result<RecordArray<StripModelRecord>> stripModels = model_.StripModels(strip);
    if (!stripModels) return Problem(stripModels.error());
    Result<Rec<StripModelRecord>> stripModel = stripModels->At(m);
    if (!stripModel) return Problem(stripModel.error());
    Result<RecordArray<StripLodRecord>> lods = model_.StripLods(*stripModel);
    if (!lods) return Problem(lods.error());
    if (lods->empty()) return true;
    const int64_t level = std::clamp<int64_t>(choices_.lod, 0, lods->size() - 1);
    return Model((*models)[m], (*lods)[level], static_cast<int>(b), static_cast<int>(m));
  }

  bool Model(const Rec<ModelRecord>& modelRecord, const Rec<StripLodRecord>& lod, int bodyPart,
             int model) {
    Result<RecordArray<MeshRecord>> meshes = model_.Meshes(modelRecord);
    if (!meshes) return Problem(meshes.error());
    Result<RecordArray<StripMeshRecord>> stripMeshes = model_.StripMeshes(lod);
    if (!stripMeshes) return Problem(stripMeshes.error());
    for (int64_t k = 0; k < meshes->size() && k < stripMeshes->size(); ++k) {
      const Rec<MeshRecord> mesh = (*meshes)[k];
      Result<RecordArray<StripGroupRecord>> groups = model_.StripGroups((*stripMeshes)[k]);
      if (!groups) return Problem(groups.error());
      if (groups->empty()) continue;
      Result<VertexSpan> vertices = model_.GetMeshVertexData(mesh);
      if (!vertices) return Problem(vertices.error());
      SceneMesh sceneMesh{Texture(mesh->material), static_cast<uint32_t>(out_.indices.size()), 0,
                          bodyPart, model};
      bool sound = true;
      for (Rec<StripGroupRecord> group : *groups)
        if (!(sound = Group(group, *vertices))) break;
      sceneMesh.count = static_cast<uint32_t>(out_.indices.size()) - sceneMesh.first;
      if (sceneMesh.count > 0) out_.meshes.push_back(sceneMesh);
      if (!sound) return false;
    }
    return true;
  }

  int Texture(int32_t reference) const {
    const StudioHeader& h = model_.Header();
    const int family = choices_.skin >= 0 && choices_.skin < h.skinFamilyCount ? choices_.skin : 0;
    Result<int16_t> texture = model_.SkinTexture(family, reference);
    const int index = texture ? *texture : reference;
    return index >= 0 && index < h.textureCount ? index : -1;
  }

  // The strip group's vertices are appended whole; its triangle lists index into them.
  bool Group(const Rec<StripGroupRecord>& group, const VertexSpan& meshVertices) {
    Result<RecordArray<StripRecord>> strips = model_.Strips(group);
    if (!strips) return Problem(strips.error());
    Result<RecordArray<StripVertex>> stripVertices = model_.StripVertices(group);
    if (!stripVertices) return Problem(stripVertices.error());
    Result<RecordArray<uint16_t>> indices = model_.StripIndices(group);
    if (!indices) return Problem(indices.error());
    if (out_.vertices.size() + static_cast<size_t>(stripVertices->size()) >
        std::numeric_limits<uint32_t>::max())
      return Problem("the model has more vertices than a view can hold");
    const auto base = static_cast<uint32_t>(out_.vertices.size());
    for (Rec<StripVertex> v : *stripVertices) {
      std::optional<StudioVertex> vertex = meshVertices.Get(v->meshVertex);
      if (!vertex) return Problem("vertex file: a vertex the strip file names is missing");
      out_.vertices.push_back(*vertex);
    }
    for (Rec<StripRecord> strip : *strips) {
      if (strip->flags & kStripIsTriangleStrip) continue;
      const int64_t first = strip->indexOffset, count = strip->indexCount;
      if (first < 0 || count < 0 || first + count > indices->size())
        return Problem("strip file: a strip lies outside the index table of its group");
      for (int64_t j = 0; j + 2 < count; j += 3)
        if (!Triangle(*indices, first + j, stripVertices->size(), base)) return false;
    }
    return true;
  }

  bool Triangle(const RecordArray<uint16_t>& indices, int64_t at, int64_t vertexCount,
                uint32_t base) {
    for (int64_t c = 0; c < 3; ++c)
      if (indices[at + c].data >= vertexCount)
        return Problem("strip file: an index lies outside the vertices of its group");
    for (int64_t c = 0; c < 3; ++c) out_.indices.push_back(base + indices[at + c].data);
    return true;
  }

  const LoadedModel& model_;
  const SceneChoices& choices_;
  SceneGeometry& out_;
};

}  // namespace

SceneGeometry BuildSceneGeometry(const LoadedModel& model, const SceneChoices& choices) {
  SceneGeometry geometry;
  (void)GeometryBuilder(model, choices, geometry).Build();
  return geometry;
}

int LevelCount(const LoadedModel& model) {
  if (!model.HasStripFile()) return 1;
  return std::max(1, model.StripHeader().lodCount);
}

}  // namespace kw
