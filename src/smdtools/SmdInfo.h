// The information of the "Reference SMD Info" dialog: the text it shows (bones, triangles, and
// each material with its faces) and the materials it offers for replacement.
#pragma once

#include "common/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace kw {

struct SmdInfo {
  std::string text;                    // "\r\n" line ends
  std::vector<std::string> materials;  // in the file's order of first appearance
  // Why there are no counts: NotFound for an empty path or a missing file, Unreadable for a file
  // that cannot be opened or is no regular file, Damaged for a file without a bone, a frame or a
  // triangle (no SMD at all). Empty when counts are shown.
  std::optional<ErrorKind> failure;
};

// Reads the file for its counts. A file that cannot be opened, or an empty path, gives the text
// that says so; a file whose reading stopped at a malformed line shows the counts up to there and
// says so.
SmdInfo DescribeReferenceSmd(const std::string& path);

}  // namespace kw
