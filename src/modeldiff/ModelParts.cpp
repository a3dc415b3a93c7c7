#include "modeldiff/ModelParts.h"

#include <cstring>

namespace kw::diff {

std::string ModelLabel(const LoadedModel& m, const Rec<BodyPartRecord>& part, int64_t index,
                       int64_t modelCount) {
  if (modelCount == 1) return "body part " + Quoted(m.BodyPartName(part));
  return "body part " + Quoted(m.BodyPartName(part)) + " model " + std::to_string(index + 1);
}

}  // namespace kw::diff
