// The option check boxes of the decompile page, in their two encodings: the stored
// "CheckBoxSettings" value (2 = unweighted SMDs, 4 = keep rotations, 8 = exact frames) and the
// job's option bits.
#pragma once

#include "decompiler/DecompileContext.h"

namespace kw {

inline constexpr int kCheckBoxNoWeights = 2;
inline constexpr int kCheckBoxKeepRotations = 4;
inline constexpr int kCheckBoxExactFrames = 8;

struct DecompileChecks {
  bool noWeights = false;      // "Dump Old Unweighted SMD's"
  bool keepRotations = false;  // "Do not fix rotations on animations"
  bool exactFrames = false;    // "Write exact frames and texture coordinates"
};

// Bits other than 2, 4 and 8 play no part (the default 1 leaves every box unticked).
inline DecompileChecks ChecksFromCheckBoxSettings(int stored) {
  return {(stored & kCheckBoxNoWeights) != 0, (stored & kCheckBoxKeepRotations) != 0,
          (stored & kCheckBoxExactFrames) != 0};
}

inline int CheckBoxSettingsFromChecks(const DecompileChecks& checks) {
  return (checks.noWeights ? kCheckBoxNoWeights : 0) |
         (checks.keepRotations ? kCheckBoxKeepRotations : 0) |
         (checks.exactFrames ? kCheckBoxExactFrames : 0);
}

inline int JobOptionsFromChecks(const DecompileChecks& checks) {
  return (checks.noWeights ? kDecompileNoWeights : 0) |
         (checks.keepRotations ? kDecompileKeepRotations : 0) |
         (checks.exactFrames ? kDecompileExactFrames : 0);
}

}  // namespace kw
