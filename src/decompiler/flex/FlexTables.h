// The two per-model tables of the flex export, one entry per flex descriptor: the VTA frame
// each descriptor got (0 for none) and whether it is used (got a frame, or is the right-hand
// partner of a flex pair). Made by WriteFlexFile, read by the eye and controller writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kw {

// The vertex animation file of the n-th model (from 0) that writes one in a job. The first is
// "hollowcast_expressions.vta"; each later model gets a file of its own, so that one model's
// flex file never overwrites the frames another model's QC lines name.
inline std::string ExpressionsVtaName(int n) {
  return n == 0 ? std::string("hollowcast_expressions.vta")
                : "hollowcast_expressions_" + std::to_string(n + 1) + ".vta";
}

struct FlexTables {
  std::string vtaName = ExpressionsVtaName(0);  // the file this model's flex lines name
  std::vector<int> flexFrame;
  std::vector<uint8_t> flexUsed;
  bool vtaWritten = false;  // the file is there to be named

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
