// GmaReader: the index of an addon, read from as much of its start as it takes.
#include "archives/GmaReader.h"

#include <algorithm>
#include <cstring>

#include "archives/CheckedBytes.h"

namespace kw {
namespace {

constexpr size_t kMaxString = 1 << 20;  // a description may be long; a name is not
constexpr int64_t kFirstRead = 64 * 1024;
constexpr uint8_t kNewestVersion = 3;

struct Index {
  std::vector<ArchiveEntry> entries;
  int64_t dataEnd = 0;
};

// Reads a string and steps past it.
Result<std::string_view> TakeString(const CheckedBytes& bytes, int64_t& pos, size_t max,
                                    const char* what) {
  Result<std::string_view> s = bytes.ReadString(pos, max, what);
  if (s) pos += static_cast<int64_t>(s->size()) + 1;
  return s;
}

template <class T>
Result<T> Take(const CheckedBytes& bytes, int64_t& pos, const char* what) {
  Result<T> value = bytes.Read<T>(pos, what);
  if (value) pos += sizeof(T);
  return value;
}

Result<Index> ReadIndex(const CheckedBytes& bytes, int64_t fileSize) {
  int64_t pos = 0;
  Result<uint32_t> magic = Take<uint32_t>(bytes, pos, "the signature");
  if (!magic) return magic.failure();
  if (std::memcmp(&*magic, "GMAD", 4) != 0)
    return Fail(ErrorKind::Damaged, bytes.name() + ": not a GMA addon (no GMAD signature)");
  Result<uint8_t> version = Take<uint8_t>(bytes, pos, "the format version");
  if (!version) return version.failure();
  if (*version < 1 || *version > kNewestVersion)
    return Fail(ErrorKind::Refused, bytes.name() + ": GMA version " + std::to_string(*version) +
                                        " is not one this program reads (1 to 3 are)");
  pos += 16;  // Steam id and time stamp
  if (*version > 1) {
    for (;;) {
      Result<std::string_view> content = TakeString(bytes, pos, kMaxString, "required content");
      if (!content) return content.failure();
      if (content->empty()) break;
    }
  }
  for (const char* what : {"the addon name", "the addon description", "the addon author"})
    if (Result<std::string_view> s = TakeString(bytes, pos, kMaxString, what); !s)
      return s.failure();
  if (Result<int32_t> v = Take<int32_t>(bytes, pos, "the addon version"); !v) return v.failure();

  Index index;
  int64_t dataSize = 0;
  for (;;) {
    Result<uint32_t> number = Take<uint32_t>(bytes, pos, "a file number");
    if (!number) return number.failure();
    if (*number == 0) break;
    Result<std::string_view> name = TakeString(bytes, pos, 4096, "a file name");
    if (!name) return name.failure();
    Result<int64_t> size = Take<int64_t>(bytes, pos, "the size of a file");
    if (!size) return size.failure();
    Result<uint32_t> crc = Take<uint32_t>(bytes, pos, "the CRC of a file");
    if (!crc) return crc.failure();
    // Every file must fit what is left of the addon: a count the file cannot back ends here.
    if (*size < 0 || *size > fileSize - dataSize)
      return Fail(ErrorKind::Damaged, bytes.name() + ": " + std::string(*name) + " states " +
                                          std::to_string(*size) +
                                          " bytes, more than the addon holds");
    ArchiveEntry entry;
    entry.path = std::string(*name);
    entry.crc = *crc;
    entry.offset = dataSize;  // made absolute below, once the data's start is known
    entry.length = *size;
    dataSize += *size;
    index.entries.push_back(std::move(entry));
  }
  for (ArchiveEntry& entry : index.entries) entry.offset += pos;
  index.dataEnd = pos + dataSize;
  if (index.dataEnd > fileSize)
    return Fail(ErrorKind::Damaged, bytes.name() + ": its files (" + std::to_string(dataSize) +
                                        " bytes from offset " + std::to_string(pos) +
                                        ") run past the end of the addon (" +
                                        std::to_string(fileSize) + " bytes): it is cut short");
  return index;
}

}  // namespace

Result<Archive> ReadGma(std::shared_ptr<ByteSource> file) {
  // The index has no stated length: read a first part of the file and, while the index runs past
  // it, a part four times as long.
  int64_t length = std::min(file->Size(), kFirstRead);
  for (;;) {
    std::vector<uint8_t> head(static_cast<size_t>(length));
    if (Status s = file->ReadAt(0, head); !s) return s.failure();
    CheckedBytes bytes(head, 0, file->Size(), file->Name(), "the file");
    Result<Index> index = ReadIndex(bytes, file->Size());
    if (!index && bytes.RanShort() && length < file->Size()) {
      length = std::min(file->Size(), length * 4);
      continue;
    }
    if (!index) return index.failure();
    ArchiveDigests digests;
    if (index->dataEnd + 4 <= file->Size()) {
      uint32_t crc = 0;
      std::span<uint8_t> crcBytes(reinterpret_cast<uint8_t*>(&crc), sizeof crc);
      if (Status s = file->ReadAt(index->dataEnd, crcBytes); !s) return s.failure();
      // Addons written without it carry zero.
      if (crc != 0) {
        digests.wholeCrc = crc;
        digests.wholeCrcCount = index->dataEnd;
      }
    }
    return Archive(ArchiveFormat::Gma, std::move(file), nullptr, std::move(index->entries),
                   std::move(digests));
  }
}

}  // namespace kw
