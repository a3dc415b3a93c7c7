// The two per-model tables of the flex export, one entry per flex descriptor: the VTA frame
// each descriptor got (0 for none) and whether it is used (got a frame, or is the right-hand
// partner of a flex pair). Made by WriteFlexFile, read by the eye and controller writers.
#pragma once

#include <cstdint>
#include <vector>

namespace kw {

struct FlexTables {
  std::vector<int> flexFrame;
  std::vector<uint8_t> flexUsed;

  void Reset(int64_t descriptors) {
    flexFrame.assign(static_cast<size_t>(descriptors), 0);
    flexUsed.assign(static_cast<size_t>(descriptors), 0);
  }
  bool Holds(int64_t d) const { return d >= 0 && d < static_cast<int64_t>(flexFrame.size()); }
  // A descriptor outside the table has no frame and is not used.
  int FrameOf(int64_t d) const { return Holds(d) ? flexFrame[static_cast<size_t>(d)] : 0; }
  bool UsedAt(int64_t d) const { return Holds(d) && flexUsed[static_cast<size_t>(d)] != 0; }
};

}  // namespace kw
