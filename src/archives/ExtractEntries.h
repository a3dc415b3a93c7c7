// Writes entries of an archive under an output folder, their paths kept. An entry whose name is
// unsafe or clashes with another (EntryNames.h) is refused and never written; no file is written
// through a link planted in the output folder (a folder part that is a link is refused, a link
// under a file's own name is replaced, not followed); every file is written through a temporary
// renamed into place once whole and its CRC matched, so a damaged entry leaves no file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archives/Archive.h"

namespace kw {

struct ExtractReport {
  int written = 0;
  int refused = 0;  // unsafe or clashing names
  int failed = 0;   // damaged entries, unreadable data files, write errors
  int64_t bytes = 0;
};

// One line per entry refused or failed ("Refused x/../y: leaves the output folder ...").
using ExtractMessage = std::function<void(const std::string&)>;

// `selected` indexes archive.Entries(); the output folder must exist. `threads` write the files
// (0: one for every 64 files or 4 MB, at most 8 and the cores there are). Messages come in the
// order of `selected`, whatever the threads.
ExtractReport ExtractEntries(const Archive& archive, const std::vector<size_t>& selected,
                             const std::string& outputFolder, const ExtractMessage& say,
                             unsigned threads = 0);

}  // namespace kw
