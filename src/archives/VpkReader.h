// Reads the directory of a VPK archive, version 1 or 2: a `_dir.vpk` whose entries lie in
// numbered data files, or a single `.vpk` holding its data itself. The tree is read and
// checked whole: every string terminated inside it, every entry record closed by its marker,
// every entry kept in the directory file inside it; for version 2 every section inside the file
// and the MD5s of the tree and of the part MD5 records compared. Data files are opened only
// when an entry is read.
#pragma once

#include <memory>

#include "archives/Archive.h"

namespace kw {

Result<Archive> ReadVpk(std::shared_ptr<ByteSource> directory, PartOpener parts);

}  // namespace kw
