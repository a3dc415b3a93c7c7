// Reads a Garry's Mod addon (.gma): "GMAD", a format version (1 to 3), the author's Steam id and
// a time stamp, (from version 2) a list of required content, the addon's name, description and
// author, its version, then the file list (number, name, size, CRC32 each; number 0 ends it),
// the files' bytes one after the other, and a CRC32 of everything before it. The list is read
// and checked whole (every file inside the addon); the trailing CRC is checked by VerifyArchive,
// as it covers every byte.
#pragma once

#include <memory>

#include "archives/Archive.h"

namespace kw {

Result<Archive> ReadGma(std::shared_ptr<ByteSource> file);

}  // namespace kw
