// The comparison of a model with the same model decompiled and compiled again: one finding per
// column (bones, body parts, meshes, sequences, animations, ...), empty when the two agree.
#pragma once

#include <string>
#include <vector>

#include "decompiler/loader/LoadedModel.h"

namespace kw::test {

struct RoundTripFinding {
  std::string column;      // the column of the table ("bones", "sequences", ...)
  std::string difference;  // empty: the same; else the first differences, in short
};

// Bone positions of an animation frame may differ by this much, rotations by this many degrees.
inline constexpr float kPositionTolerance = 0.05f;
inline constexpr float kDegreesTolerance = 0.2f;

// Every column, in the order of the table. The compiler's known limits are not differences: it
// merges vertices (vertices are not compared, triangles are), drops small weights, realigns the
// bones of IK chains (their bind pose is not compared) and writes version 48.
std::vector<RoundTripFinding> CompareRoundTrip(const LoadedModel& original,
                                               const LoadedModel& rebuilt);

}  // namespace kw::test
