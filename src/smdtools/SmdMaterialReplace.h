// Material rename in an SMD file: on the material lines of the "triangles" blocks (the line
// before each triangle's three vertex lines) a material name that is exactly the old name becomes
// the new one. Nothing else changes: bone names and any other text that holds the old name, and
// every other byte of the file, its line ends included. The new text replaces the file only
// through FileRewrite, so a failure never costs the person their file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "smdtools/BlockSource.h"
#include "smdtools/ByteSink.h"

namespace kw {

// Copies the bytes of `source` to `out` with the material renamed (oldText must not be empty).
// The lines are those the summary reader sees (reads of at most 499 bytes, a NUL ending a line's
// text), so the lines renamed are exactly the ones it counts as materials. Returns the number of
// lines renamed, or why the copy failed.
Result<uint64_t> CopyRenamingMaterial(BlockSource& source, std::string_view oldText,
                                      std::string_view newText, ByteSink& out);

enum class SmdReplaceFailure { None, CannotRead, EmptyFile, CannotWrite };

struct SmdReplaceResult {
  SmdReplaceFailure failure = SmdReplaceFailure::None;
  std::string reason;         // what failed, for the message; empty on success
  uint64_t replacements = 0;  // material lines renamed; with none the file is not rewritten
};

// Renames in the file at `path` (a link is followed and stays a link). On any failure, and when
// no line names the material, the file stays byte for byte as it was.
SmdReplaceResult ReplaceInSmdFile(const std::string& path, std::string_view oldText,
                                  std::string_view newText);

}  // namespace kw
