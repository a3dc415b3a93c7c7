// The skin families as "$texturegroup skinfamilies", placed so that the compiler numbers the
// materials as the model does. The compiler gives each material its number when it first meets
// it: in the meshes' triangles where the "$model" lines come first, in the group's rows where the
// group does. Of the two places the one that gives the model's own order is chosen, the usual
// one (after the meshes) where both do.
#include <algorithm>
#include <set>
#include <vector>

#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/DecompiledQc.h"
#include "decompiler/qc/QcSections.h"

namespace kw::qc {
namespace {

std::string TextureOfSkin(const LoadedModel& model, int64_t family, int64_t reference) {
  Result<int16_t> texture = model.SkinTexture(family, reference);
  return texture ? std::string(model.TextureName(*texture)) : std::string();
}

// The materials of the meshes the job writes, in the order of their first triangles.
std::vector<int64_t> MeshMaterials(const LoadedModel& model) {
  std::vector<int64_t> order;
  if (!model.HasStripFile()) return order;
  Result<RecordArray<BodyPartRecord>> bodyParts = model.BodyParts();
  if (!bodyParts) return order;
  for (const Rec<BodyPartRecord>& bodyPart : *bodyParts) {
    Result<RecordArray<ModelRecord>> models = model.Models(bodyPart);
    if (!models) continue;
    for (const Rec<ModelRecord>& m : *models) {
      Result<RecordArray<MeshRecord>> meshes = model.Meshes(m);
      if (!meshes) continue;
      for (const Rec<MeshRecord>& mesh : *meshes) order.push_back(mesh->material);
    }
  }
  return order;
}

// The skin table's textures row by row (every family has one entry per reference).
std::vector<int64_t> TableMaterials(const LoadedModel& model) {
  std::vector<int64_t> order;
  const int64_t families = model.Header().skinFamilyCount;
  const int64_t references = model.Header().skinReferenceCount;
  for (int64_t f = 0; f < families; ++f)
    for (int64_t r = 0; r < references; ++r)
      if (Result<int16_t> texture = model.SkinTexture(f, r)) order.push_back(*texture);
  return order;
}

// True when meeting `first`, then `second`, numbers the model's materials 0, 1, 2, ... as it
// does, every one of them.
bool KeepsTheOrder(const LoadedModel& model, const std::vector<int64_t>& first,
                   const std::vector<int64_t>& second) {
  std::vector<int64_t> met;
  std::set<int64_t> seen;
  for (const std::vector<int64_t>* list : {&first, &second})
    for (int64_t t : *list)
      if (seen.insert(t).second) met.push_back(t);
  const int64_t count = model.Header().textureCount;
  if (static_cast<int64_t>(met.size()) != count) return false;
  for (int64_t i = 0; i < count; ++i)
    if (met[static_cast<size_t>(i)] != i) return false;
  return true;
}

bool TableFitsTheFile(DecompileContext& context) {
  const LoadedModel& model = context.model;
  const int64_t families = model.Header().skinFamilyCount;
  const int64_t references = model.Header().skinReferenceCount;
  // Every family has at least one entry in the table, so the file must hold the table.
  if (model.ModelFile().Contains(model.Header().skinOffset,
                                 families * std::max<int64_t>(references, 1), 2))
    return true;
  context.ReportProblem("model file: the skin table of " + std::to_string(families) + " x " +
                        std::to_string(references) + " entries lies outside the file");
  return false;
}

// Every column of every family: a family replaces any of the references, not only the first
// ones.
void WriteTable(DecompileContext& context, QcWriteState& state, TextWriter& qc) {
  const LoadedModel& model = context.model;
  std::string text = "$texturegroup skinfamilies\n{\n";
  for (int64_t f = 0; f < model.Header().skinFamilyCount; ++f) {
    text += "\t{";
    for (int64_t r = 0; r < model.Header().skinReferenceCount; ++r)
      text += " \"" + TextureOfSkin(model, f, r) + ".vmt\"";
    text += " }\n";
  }
  text += "}\n";
  qc.Write(text);
  state.skinFamiliesWritten = true;
}

// One family naming every material in order: the compiler keeps them all, numbered as stored.
void WriteEveryMaterial(DecompileContext& context, QcWriteState& state, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<TextureRecord>> textures = model.Textures();
  if (!textures) return;  // reported with the materials
  std::string text = "$texturegroup skinfamilies\n{\n\t{";
  for (int64_t i = 0; i < textures->size(); ++i)
    text += " \"" + std::string(model.TextureName(i)) + ".vmt\"";
  text += " }\n}\n";
  qc.Write(text);
  state.skinFamiliesWritten = true;
}

}  // namespace

void WriteSkinFamilies(DecompileContext& context, QcWriteState& state, TextWriter& qc) {
  if (state.skinFamiliesWritten || context.model.Header().skinFamilyCount <= 1) return;
  if (!TableFitsTheFile(context)) return;
  WriteTable(context, state, qc);
}

}  // namespace kw::qc

namespace kw {

void WriteSkinFamiliesBeforeMeshes(DecompileContext& context, QcWriteState& state, TextWriter& qc) {
  const LoadedModel& model = context.model;
  if (model.Header().textureCount <= 0) return;
  const std::vector<int64_t> meshes = qc::MeshMaterials(model);
  if (model.Header().skinFamilyCount <= 1) {
    if (!qc::KeepsTheOrder(model, meshes, {})) qc::WriteEveryMaterial(context, state, qc);
    return;
  }
  if (!qc::TableFitsTheFile(context)) {
    state.skinFamiliesWritten = true;  // reported once; the group is left out
    return;
  }
  const std::vector<int64_t> table = qc::TableMaterials(model);
  if (qc::KeepsTheOrder(model, meshes, table)) return;
  if (qc::KeepsTheOrder(model, table, meshes)) {
    qc::WriteTable(context, state, qc);
    return;
  }
  context.Note("$texturegroup: no place of the group keeps the order of the " +
               std::to_string(model.Header().textureCount) +
               " materials (some are used by no mesh and no family); the compiler numbers them "
               "as it meets them");
}

}  // namespace kw
