#include "modeldiff/SequenceList.h"

namespace kw::diff {

NamedRecords<SequenceRecord> SequencesByLabel(const LoadedModel& m) {
  NamedRecords<SequenceRecord> out;
  for (const auto& s : All(m.Sequences())) out.emplace_back(Lower(m.SequenceLabel(s)), s);
  return out;
}

std::string AnimationKey(std::string_view name) {
  std::string key = Lower(name);
  if (!key.empty() && key.front() == '@') key.erase(0, 1);
  return key;
}

NamedRecords<AnimationRecord> AnimationsByName(const LoadedModel& m) {
  NamedRecords<AnimationRecord> out;
  for (const auto& a : All(m.Animations())) out.emplace_back(AnimationKey(m.AnimationName(a)), a);
  return out;
}

}  // namespace kw::diff
