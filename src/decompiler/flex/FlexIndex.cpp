#include "decompiler/flex/FlexIndex.h"

namespace kw {

bool IsStandInLid(const LoadedModel& model, int64_t desc) {
  return desc >= 0 && desc < model.Header().flexDescCount &&
         model.FlexDescName(desc) == kStandInLidName;
}

Result<FlexIndex> BuildFlexIndex(const LoadedModel& model, const Rec<ModelRecord>& modelRecord) {
  FlexIndex index;
  Result<RecordArray<EyeballRecord>> eyeballs = model.Eyeballs(modelRecord);
  if (!eyeballs) return eyeballs.failure();
  for (Rec<EyeballRecord> eye : *eyeballs) {
    if (!IsStandInLid(model, eye->lowerLidFlexDesc)) ++index.lidNames[eye->lowerLidFlexDesc];
    if (!IsStandInLid(model, eye->upperLidFlexDesc)) ++index.lidNames[eye->upperLidFlexDesc];
  }
  Result<RecordArray<MeshRecord>> meshes = model.Meshes(modelRecord);
  if (!meshes) return meshes.failure();
  for (int64_t k = 0; k < meshes->size(); ++k) {
    Rec<MeshRecord> mesh = (*meshes)[k];
    index.meshes.push_back(mesh);
    Result<RecordArray<FlexRecord>> flexes = model.Flexes(mesh);
    if (!flexes) return flexes.failure();
    for (Rec<FlexRecord> flex : *flexes) {
      index.firstFlex.emplace(flex->flexDesc, flex);  // keeps the first
      if (k == 0) index.firstMeshFlex.emplace(flex->flexDesc, flex);
      index.uses[flex->flexDesc].push_back({mesh, flex});
    }
  }
  return index;
}

}  // namespace kw
