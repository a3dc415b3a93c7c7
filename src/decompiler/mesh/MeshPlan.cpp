#include "decompiler/mesh/MeshPlan.h"

#include <cstring>
#include <string_view>

#include "decompiler/DecompileContext.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/mesh/MeshNames.h"

namespace kw {
namespace {

class MeshPlanWalk {
 public:
  explicit MeshPlanWalk(DecompileContext& context) : ctx_(context), model_(context.model) {}

  MeshPlan Walk() && {
    Result<RecordArray<BodyPartRecord>> bodyParts = model_.BodyParts();
    if (!bodyParts) return Ended(bodyParts.error());
    Result<RecordArray<StripBodyPartRecord>> stripBodyParts = model_.StripBodyParts();
    if (!stripBodyParts) return Ended(stripBodyParts.error());
    for (int64_t b = 0; b < bodyParts->size(); ++b) {
      Result<Rec<StripBodyPartRecord>> stripBodyPart = stripBodyParts->At(b);
      if (!stripBodyPart) return Ended("strip file: " + stripBodyPart.error());
      plan_.bodyParts.emplace_back();
      if (!BodyPart(b, (*bodyParts)[b], *stripBodyPart, plan_.bodyParts.back())) break;
    }
    return std::move(plan_);
  }

 private:
  MeshPlan Ended(std::string reason) {
    plan_.damage = std::move(reason);
    return std::move(plan_);
  }

  // False when the walk ends here (the part's damage says why).
  bool BodyPart(int64_t b, const Rec<BodyPartRecord>& bodyPart,
                const Rec<StripBodyPartRecord>& stripBodyPart, PlannedBodyPart& part) {
    part.name = std::string(model_.BodyPartName(bodyPart));
    Result<RecordArray<ModelRecord>> models = model_.Models(bodyPart);
    if (!models) return Damaged(part, models.error());
    // The QC names a body group's files before any is written.
    const bool group = models->size() > 1;
    if (group)
      for (int64_t m = 0; m < models->size(); ++m)
        part.groupFiles.push_back(IsBlank((*models)[m]) ? std::string()
                                                        : FileName(b, m, (*models)[m], 0));
    Result<RecordArray<StripModelRecord>> stripModels = model_.StripModels(stripBodyPart);
    if (!stripModels) return Damaged(part, stripModels.error());
    // Both files are written from the same models: a body part read elsewhere disagrees.
    if (models->size() != stripModels->size())
      return Damaged(part, "body part " + std::to_string(b) + ": the model file gives it " +
                               std::to_string(models->size()) + " model(s), the strip file " +
                               std::to_string(stripModels->size()));
    part.group = group;
    for (int64_t m = 0; m < models->size(); ++m) {
      const Rec<ModelRecord> model = (*models)[m];
      if (group && IsBlank(model)) continue;
      Result<Rec<StripModelRecord>> stripModel = stripModels->At(m);
      if (!stripModel) return Damaged(part, "strip file: " + stripModel.error());
      Result<RecordArray<StripLodRecord>> lods = model_.StripLods(*stripModel);
      if (!lods) return Damaged(part, lods.error());
      for (int64_t l = 0; l < lods->size(); ++l) {
        const int level = static_cast<int>(l);
        part.files.push_back(plan_.files.size());
        plan_.files.push_back({m,
                               model,
                               (*lods)[l],
                               level,
                               FileName(b, m, model, level),
                               FileName(b, m, model, 0),
                               Corners((*lods)[l]),
                               nullptr,
                               {}});
      }
    }
    return true;
  }

  static bool Damaged(PlannedBodyPart& part, std::string reason) {
    part.damage = std::move(reason);
    return false;
  }

  static bool IsBlank(const Rec<ModelRecord>& model) { return model->meshCount == 0; }

  std::string ModelName(const Rec<ModelRecord>& model) const {
    return std::string(model_.WritableName(
        std::string_view(model->name, strnlen(model->name, sizeof model->name))));
  }

  // The file of model m of body part b at a level of detail, from the job's table: a LOD's name
  // is made from the model's own file as written.
  std::string FileName(int64_t b, int64_t m, const Rec<ModelRecord>& modelRecord, int level) {
    const std::string key = "mesh " + std::to_string(b) + " " + std::to_string(m) + " ";
    OutputNames& names = ctx_.output.names;
    const std::string& full =
        names.FileFor(key + "0", LodFileNamesFor(SmdNameForModel(ModelName(modelRecord)), 0).file,
                      SmdNameForModel(""));
    if (level == 0) return full;
    return names.FileFor(key + std::to_string(level), LodFileNamesFor(full, level).file,
                         LodFileNamesFor(SmdNameForModel(""), level).file);
  }

  // What the strips of the level hold; a table it cannot read counts nothing (the writer says
  // why when it comes to it).
  uint64_t Corners(const Rec<StripLodRecord>& lod) const {
    uint64_t corners = 0;
    Result<RecordArray<StripMeshRecord>> meshes = model_.StripMeshes(lod);
    if (!meshes) return 0;
    for (const Rec<StripMeshRecord>& mesh : *meshes) {
      Result<RecordArray<StripGroupRecord>> groups = model_.StripGroups(mesh);
      if (!groups) continue;
      for (const Rec<StripGroupRecord>& group : *groups) {
        Result<RecordArray<StripRecord>> strips = model_.Strips(group);
        if (!strips) continue;
        for (const Rec<StripRecord>& strip : *strips)
          if (!(strip->flags & kStripIsTriangleStrip) && strip->indexCount > 0)
            corners += static_cast<uint64_t>(strip->indexCount);
      }
    }
    return corners;
  }

  DecompileContext& ctx_;
  const LoadedModel& model_;
  MeshPlan plan_;
};

}  // namespace

MeshPlan PlanMeshes(DecompileContext& context) {
  return MeshPlanWalk(context).Walk();
}

}  // namespace kw
