// Where each flex descriptor of a model is used: by eyelids and by the flexes of its meshes.
// Built once per model so that numbering the frames and writing the deltas take time in
// proportion to the records, however many descriptors a file claims.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Result.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

struct FlexUse {
  Rec<MeshRecord> mesh;
  Rec<FlexRecord> flex;
};

struct FlexIndex {
  // d -> how many eyelid fields name it (lower and upper lid of every eyeball, in order).
  std::unordered_map<int64_t, int> lidNames;
  // d -> the first flex of d in the first mesh that has one.
  std::unordered_map<int64_t, Rec<FlexRecord>> firstFlex;
  // d -> the first flex of d in the model's first mesh.
  std::unordered_map<int64_t, Rec<FlexRecord>> firstMeshFlex;
  // d -> every flex of d, mesh by mesh in order.
  std::unordered_map<int64_t, std::vector<FlexUse>> uses;
  std::vector<Rec<MeshRecord>> meshes;
};

// The descriptor the compiler makes for the lids of an eyeball that has no eyelid lines: such a
// lid is no eyelid of the model's own and gets no line (nor frame), so that the compiler makes
// the same stand-in again.
inline constexpr std::string_view kStandInLidName = "dummy_eyelid";
bool IsStandInLid(const LoadedModel& model, int64_t desc);

Result<FlexIndex> BuildFlexIndex(const LoadedModel& model, const Rec<ModelRecord>& modelRecord);

}  // namespace kw
