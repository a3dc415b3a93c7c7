// The sequences and animations of both sides of a diff, paired by name: sequences by label,
// animations by name without the leading "@" the compiler gives inline animations.
#pragma once

#include <string>
#include <vector>

#include "modeldiff/DiffSupport.h"

namespace kw::diff {

template <class T>
using NamedRecords = std::vector<std::pair<std::string, Rec<T>>>;

NamedRecords<SequenceRecord> SequencesByLabel(const LoadedModel& m);
NamedRecords<AnimationRecord> AnimationsByName(const LoadedModel& m);
// The animation's name as the pairing sees it (lower case, no leading "@").
std::string AnimationKey(std::string_view name);

}  // namespace kw::diff
