// Material replacement in an SMD file: every occurrence of a text is replaced by another, from
// left to right without overlapping, and every line end comes back as carriage return + line
// feed. The new text goes to a temporary file beside the original that is renamed over it only
// when everything was written, so a failure never costs the person their file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "smdtools/TextModeSource.h"

namespace kw {

// Copies `source` to `out` with `oldText` replaced by `newText` (oldText must not be empty).
// Returns the number of replacements, or why the copy failed (reading or writing).
Result<uint64_t> CopyReplacing(TextModeSource& source, std::string_view oldText,
                               std::string_view newText, TextWriter& out);

enum class SmdReplaceFailure { None, CannotRead, EmptyFile, CannotWrite };

struct SmdReplaceResult {
  SmdReplaceFailure failure = SmdReplaceFailure::None;
  std::string reason;  // what failed, for the message; empty on success
  uint64_t replacements = 0;
};

// Replaces in the file at `path`. On any failure the file stays byte for byte as it was.
SmdReplaceResult ReplaceInSmdFile(const std::string& path, std::string_view oldText,
                                  std::string_view newText);

}  // namespace kw
