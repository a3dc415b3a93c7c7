// Opens an archive file of the disk: a VPK (a `_dir.vpk` with its `_000.vpk`... beside it, or a
// single `.vpk`) or a GMA addon, told apart by their first bytes.
#pragma once

#include <string>

#include "archives/Archive.h"

namespace kw {

Result<Archive> OpenArchive(const std::string& path);

// "models_dir.vpk" -> "models_003.vpk" for part 3: the data file names of a `_dir.vpk` (in the
// letter case of its "_dir"); empty when the path is not a `_dir.vpk`.
std::string PartPathOf(const std::string& directoryPath, int part);

}  // namespace kw
