// One file held in an archive, and where its bytes lie.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

// The part of an archive that is the directory (or GMA) file itself, as against a numbered data
// file (a VPK's `_000.vpk`, `_001.vpk`, ...).
inline constexpr int kDirectoryPart = -1;

struct ArchiveEntry {
  std::string path;           // as the archive stores it, folders split by '/'
  uint32_t crc = 0;           // CRC32 of the whole entry (preload and data)
  int64_t preloadOffset = 0;  // the preload bytes, in the directory file
  int64_t preloadSize = 0;
  int part = kDirectoryPart;  // the file the data lies in
  int64_t offset = 0;         // position of the data in that file
  int64_t length = 0;         // bytes of data there, after the preload

  int64_t Size() const { return preloadSize + length; }
};

}  // namespace kw
