// The records of a VPK directory file, as they lie in it (little-endian, packed).
//
//   header (version 1: 12 bytes; version 2: 28)
//   directory tree: for each extension, for each folder, for each file name, one entry record
//     followed by its preload bytes; each list ends with an empty string. " " stands for no
//     extension and for the root folder.
//   version 2: the data of entries kept in this file (part 0x7fff), the part MD5 records, the
//     three MD5s of the directory itself, and a signature.
#pragma once

#include <cstdint>

namespace kw::vpk {

inline constexpr uint32_t kSignature = 0x55aa1234;
// An entry's part number for "in the directory file, after the tree".
inline constexpr uint16_t kInDirectory = 0x7fff;
inline constexpr uint16_t kEntryTerminator = 0xffff;

#pragma pack(push, 1)
struct HeaderV1 {
  uint32_t signature;
  uint32_t version;
  uint32_t treeSize;
};
struct HeaderV2Tail {
  uint32_t fileDataSize;  // data of part-0x7fff entries, right after the tree
  uint32_t partMd5Size;   // PartMd5 records
  uint32_t selfMd5Size;   // 0 or sizeof(SelfMd5)
  uint32_t signatureSize;
};
struct DirectoryEntry {
  uint32_t crc;
  uint16_t preloadBytes;
  uint16_t part;
  uint32_t offset;  // in the part; for kInDirectory, from the end of the tree
  uint32_t length;
  uint16_t terminator;
};
struct PartMd5 {
  uint32_t part;
  uint32_t offset;
  uint32_t count;
  uint8_t md5[16];
};
struct SelfMd5 {
  uint8_t tree[16];      // of the directory tree
  uint8_t partMd5s[16];  // of the PartMd5 records
  uint8_t whole[16];     // of the file from its start to the end of partMd5s above
};
#pragma pack(pop)

static_assert(sizeof(HeaderV1) == 12);
static_assert(sizeof(HeaderV2Tail) == 16);
static_assert(sizeof(DirectoryEntry) == 18);
static_assert(sizeof(PartMd5) == 28);
static_assert(sizeof(SelfMd5) == 48);

}  // namespace kw::vpk
