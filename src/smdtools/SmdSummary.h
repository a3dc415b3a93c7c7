// SmdSummary and ReadSmdSummary: the counts of one SMD file (frames, bones, triangles and the
// faces of each material), gathered line by line without keeping bones or vertices.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct SmdMaterialCount {
  // Stored whole; a line holds at most 499 bytes, so a name is never longer than that.
  std::string name;
  int32_t faces = 0;
};

struct SmdSummary {
  int32_t frameCount = 0;
  int32_t boneCount = 0;
  int32_t triangleCount = 0;
  std::vector<SmdMaterialCount> materials;  // in order of first appearance
};

// Reads the open file from its current position to the end. True when the end was reached;
// false when a malformed line stopped the reading, with the counts up to it kept in `summary`.
// The caller opens the file for reading and closes it; both line end styles are accepted.
bool ReadSmdSummary(std::FILE* file, SmdSummary& summary);

// The same over bytes in memory (tests, fuzzing). `blockSize` splits the input into reads of
// that size, so that a test can put block edges anywhere.
bool ReadSmdSummaryFromText(std::string_view bytes, SmdSummary& summary,
                            size_t blockSize = 1 << 20);

}  // namespace kw
