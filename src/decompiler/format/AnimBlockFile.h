// The animation block file (.ani): laid out as a StudioHeader with its own animation records;
// the model's AnimBlockRecords give byte ranges of it. Older versions are converted to 48 on load.
#pragma once

#include <cstdint>

#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StudioHeader.h"

namespace kw {

using AnimBlockFileHeader = StudioHeader;

inline constexpr int32_t kAnimBlockFileCurrentVersion = 48;
// Versions below this one carry section data that is cleared on load.
inline constexpr int32_t kAnimBlockFileFirstVersionWithSections = 46;
// Versions up to this one carry zero-frame caches that are cleared on load.
inline constexpr int32_t kAnimBlockFileLastVersionWithOldZeroFrames = 47;

}  // namespace kw
