// The rules an entry path must meet before anything is written under it. Entry names are a
// stranger's text: one that would leave the output folder, or that names a device or drive on
// Windows, is refused; so are two entries that would be the same file on a file system that
// ignores letter case, and a file standing where other entries need a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archives/ArchiveEntry.h"

namespace kw {

// Why the path cannot be written under an output folder, or empty when it can.
std::string UnsafeEntryReason(std::string_view path);

struct NameConflict {
  size_t entry = 0;    // index into the entries given
  std::string reason;  // "differs only in letter case from models/A.mdl"
};

// The entries (of those given, by index) that clash with another: each of two paths equal but
// for letter case (both are named), and a file whose path is a folder of another entry.
std::vector<NameConflict> FindNameConflicts(const std::vector<ArchiveEntry>& entries,
                                            const std::vector<size_t>& selected);

}  // namespace kw
