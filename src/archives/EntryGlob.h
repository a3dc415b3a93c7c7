// Entry patterns: `*` stands for any run of characters within one folder name, `?` for one
// character, and a `**` part for any number of folders (none included): `models/props_c17/*`,
// `models/**/*.mdl`. Letters match in either case, as entry paths are lower case while people
// type them as the game's files show them. A pattern without `*` or `?` also takes everything
// below the folder it names (`materials/models` is `materials/models/**`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archives/ArchiveEntry.h"

namespace kw {

bool GlobMatches(std::string_view pattern, std::string_view path);

struct EntrySelection {
  std::vector<size_t> entries;         // indices, in the archive's order
  std::vector<std::string> unmatched;  // patterns that took no entry
};

// Every entry when there is no pattern; else those that match one.
EntrySelection SelectEntries(const std::vector<ArchiveEntry>& entries,
                             const std::vector<std::string>& patterns);

}  // namespace kw
