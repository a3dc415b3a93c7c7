// Checks every checksum an archive holds: each entry's CRC32, and where the archive states them,
// the MD5s of its data file ranges, the MD5 of the whole VPK directory file, and the CRC32 of the
// whole GMA addon. Reads every byte; the open checks the cheap ones (the tree's) already.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archives/Archive.h"

namespace kw {

struct VerifyReport {
  int checked = 0;              // checksums compared
  std::vector<Error> problems;  // one per checksum that did not match or could not be read
};

VerifyReport VerifyArchive(const Archive& archive);

}  // namespace kw
