#include "decompiler/output/OutputBudget.h"

#include <algorithm>

#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/ModelFileSource.h"

namespace kw {

int64_t InputBytesOf(const LoadedModel& model, const std::string& collisionPath) {
  int64_t bytes = model.ModelFile().size() + model.StripFile().size();
  if (Result<const VertexFileImage*> vertices = model.VertexFile(); vertices && *vertices)
    bytes += static_cast<int64_t>((*vertices)->image.size());
  if (Result<const AnimBlockFileImage*> blocks = model.AnimBlockFile(); blocks && *blocks)
    bytes += static_cast<int64_t>((*blocks)->image.size());
  if (!collisionPath.empty()) bytes += model.Files().SizeOf(collisionPath).value_or(0);
  return bytes;
}

int64_t OutputBudgetBytes(int64_t inputBytes, const OutputBudgetRule& rule) {
  // Input images stay far below 2^40 bytes, so the product cannot overflow.
  return rule.fixedBytes + rule.bytesPerInputByte * std::max<int64_t>(inputBytes, 0);
}

Status FitsOutputBudget(const ByteBudget& budget, int64_t leastBytes) {
  const int64_t left = budget.limit - budget.used.load();
  if (leastBytes <= left) return Ok();
  return Fail(ErrorKind::Refused, "more than the model's files can back (the job may write " +
                                      std::to_string(budget.limit) + " bytes)");
}

}  // namespace kw
