// VpkReader: header, sections, tree, and the directory's own MD5s.
#include "archives/VpkReader.h"

#include <cstring>
#include <string_view>

#include "archives/CheckedBytes.h"
#include "archives/VpkRecords.h"

namespace kw {
namespace {

// Longer names are no real archive's; the bound keeps a hostile string from costing much.
constexpr size_t kMaxName = 4096;

struct Layout {
  uint32_t version = 0;
  int64_t treeStart = 0;
  int64_t treeSize = 0;
  vpk::HeaderV2Tail tail{};
  int64_t dataStart() const { return treeStart + treeSize; }
  int64_t partMd5Start() const { return dataStart() + tail.fileDataSize; }
  int64_t selfMd5Start() const { return partMd5Start() + tail.partMd5Size; }
};

Error Damaged(const ByteSource& file, const std::string& what) {
  return Fail(ErrorKind::Damaged, file.Name() + ": " + what);
}

Result<Layout> ReadLayout(const ByteSource& file) {
  vpk::HeaderV1 header{};
  if (file.Size() < static_cast<int64_t>(sizeof header))
    return Damaged(file, "not a VPK archive: " + std::to_string(file.Size()) +
                             " bytes, fewer than a header holds");
  std::span<uint8_t> headerBytes(reinterpret_cast<uint8_t*>(&header), sizeof header);
  if (Status s = file.ReadAt(0, headerBytes); !s) return s.failure();
  if (header.signature != vpk::kSignature)
    return Damaged(file, "not a VPK archive (no VPK signature)");
  if (header.version != 1 && header.version != 2)
    return Fail(ErrorKind::Refused, file.Name() + ": VPK version " +
                                        std::to_string(header.version) +
                                        " is not one this program reads (1 and 2 are)");
  Layout layout;
  layout.version = header.version;
  layout.treeStart = sizeof header;
  layout.treeSize = header.treeSize;
  if (header.version == 2) {
    layout.treeStart += sizeof(vpk::HeaderV2Tail);
    std::span<uint8_t> tailBytes(reinterpret_cast<uint8_t*>(&layout.tail), sizeof layout.tail);
    if (file.Size() < layout.treeStart)
      return Damaged(
          file, "the version 2 header is cut short (" + std::to_string(file.Size()) + " bytes)");
    if (Status s = file.ReadAt(sizeof header, tailBytes); !s) return s.failure();
  }
  // Each section in turn must lie inside the file: a file cut short says so here.
  const struct {
    const char* what;
    int64_t start;
    int64_t size;
  } sections[] = {
      {"the directory tree", layout.treeStart, layout.treeSize},
      {"the data section", layout.dataStart(), layout.tail.fileDataSize},
      {"the part MD5 section", layout.partMd5Start(), layout.tail.partMd5Size},
      {"the directory MD5 section", layout.selfMd5Start(), layout.tail.selfMd5Size},
      {"the signature section", layout.selfMd5Start() + layout.tail.selfMd5Size,
       layout.tail.signatureSize},
  };
  for (const auto& section : sections)
    if (!RangeInside(section.start, section.size, file.Size()))
      return Damaged(file, std::string(section.what) + " (" + std::to_string(section.size) +
                               " bytes at offset " + std::to_string(section.start) +
                               ") runs past the end of the file (" + std::to_string(file.Size()) +
                               " bytes): it is cut short");
  if (layout.tail.partMd5Size % sizeof(vpk::PartMd5) != 0)
    return Damaged(file, "the part MD5 section (" + std::to_string(layout.tail.partMd5Size) +
                             " bytes) is not a whole number of records");
  if (layout.tail.selfMd5Size != 0 && layout.tail.selfMd5Size != sizeof(vpk::SelfMd5))
    return Damaged(file, "the directory MD5 section is " + std::to_string(layout.tail.selfMd5Size) +
                             " bytes, not 48");
  return layout;
}

// "models/props" + "oildrum" + "mdl" -> "models/props/oildrum.mdl"; " " is the root / no
// extension.
std::string JoinEntryPath(std::string_view folder, std::string_view name, std::string_view ext) {
  std::string path;
  if (folder != " " && !folder.empty()) {
    path.append(folder);
    path += '/';
  }
  path.append(name);
  if (ext != " " && !ext.empty()) {
    path += '.';
    path.append(ext);
  }
  return path;
}

Result<ArchiveEntry> ReadEntryRecord(const CheckedBytes& tree, int64_t& pos, const Layout& layout,
                                     const ByteSource& file, std::string path) {
  Result<vpk::DirectoryEntry> record =
      tree.Read<vpk::DirectoryEntry>(pos, "the entry record of " + path);
  if (!record) return record.failure();
  if (record->terminator != vpk::kEntryTerminator)
    return Damaged(file, "the entry record of " + path + " at offset " + std::to_string(pos) +
                             " does not end in its marker");
  pos += sizeof(vpk::DirectoryEntry);
  ArchiveEntry entry;
  entry.path = std::move(path);
  entry.crc = record->crc;
  entry.preloadOffset = pos;
  entry.preloadSize = record->preloadBytes;
  if (!RangeInside(pos - layout.treeStart, entry.preloadSize, layout.treeSize))
    return Damaged(file, "the " + std::to_string(entry.preloadSize) + " preload bytes of " +
                             entry.path + " run past the end of the directory tree");
  pos += entry.preloadSize;
  entry.length = record->length;
  if (record->part == vpk::kInDirectory) {
    entry.part = kDirectoryPart;
    entry.offset = layout.dataStart() + record->offset;
    // Version 1 states no data section: its data runs to the end of the file.
    const int64_t dataSize =
        layout.version == 2 ? int64_t{layout.tail.fileDataSize} : file.Size() - layout.dataStart();
    if (!RangeInside(record->offset, entry.length, dataSize))
      return Damaged(file, "the data of " + entry.path + " (" + std::to_string(entry.length) +
                               " bytes at offset " + std::to_string(entry.offset) +
                               ") lies outside the data section (" + std::to_string(dataSize) +
                               " bytes): it is cut short");
  } else {
    entry.part = record->part;
    entry.offset = record->offset;
  }
  return entry;
}

Result<std::vector<ArchiveEntry>> ReadTree(const CheckedBytes& tree, const Layout& layout,
                                           const ByteSource& file) {
  std::vector<ArchiveEntry> entries;
  int64_t pos = layout.treeStart;
  for (;;) {
    Result<std::string_view> ext = tree.ReadString(pos, kMaxName, "an extension");
    if (!ext) return ext.failure();
    pos += static_cast<int64_t>(ext->size()) + 1;
    if (ext->empty()) break;
    for (;;) {
      Result<std::string_view> folder = tree.ReadString(pos, kMaxName, "a folder name");
      if (!folder) return folder.failure();
      pos += static_cast<int64_t>(folder->size()) + 1;
      if (folder->empty()) break;
      for (;;) {
        Result<std::string_view> name = tree.ReadString(pos, kMaxName, "a file name");
        if (!name) return name.failure();
        pos += static_cast<int64_t>(name->size()) + 1;
        if (name->empty()) break;
        Result<ArchiveEntry> entry =
            ReadEntryRecord(tree, pos, layout, file, JoinEntryPath(*folder, *name, *ext));
        if (!entry) return entry.failure();
        entries.push_back(std::move(*entry));
      }
    }
  }
  if (pos != layout.dataStart())
    return Damaged(file, "the directory tree ends at offset " + std::to_string(pos) +
                             ", before its stated end at " + std::to_string(layout.dataStart()));
  return entries;
}

Status CheckDigest(const ByteSource& file, const char* what, std::span<const uint8_t> bytes,
                   const uint8_t (&stated)[16]) {
  const Md5Digest actual = Md5Of(bytes);
  if (std::memcmp(actual.data(), stated, sizeof stated) == 0) return Ok();
  return Damaged(file, std::string("the MD5 of ") + what + " is " +
                           HexOf(std::span<const uint8_t>(stated, sizeof stated)) +
                           ", its bytes give " + HexOf(actual) + ": it was damaged or changed");
}

// The part MD5 records and the directory's own MD5s; the tree's and the records' are checked
// here, the others (which cover data) by VerifyArchive.
Result<ArchiveDigests> ReadDigests(const ByteSource& file, const Layout& layout,
                                   std::span<const uint8_t> tree) {
  ArchiveDigests digests;
  std::vector<uint8_t> records(layout.tail.partMd5Size);
  if (Status s = file.ReadAt(layout.partMd5Start(), records); !s) return s.failure();
  for (size_t at = 0; at < records.size(); at += sizeof(vpk::PartMd5)) {
    vpk::PartMd5 record{};
    std::memcpy(&record, records.data() + at, sizeof record);
    PartDigest digest;
    digest.part = record.part == vpk::kInDirectory ? kDirectoryPart : static_cast<int>(record.part);
    digest.offset = record.offset + (digest.part == kDirectoryPart ? layout.dataStart() : 0);
    digest.count = record.count;
    std::memcpy(digest.md5.data(), record.md5, sizeof record.md5);
    digests.parts.push_back(digest);
  }
  if (layout.tail.selfMd5Size == 0) return digests;
  vpk::SelfMd5 self{};
  std::span<uint8_t> selfBytes(reinterpret_cast<uint8_t*>(&self), sizeof self);
  if (Status s = file.ReadAt(layout.selfMd5Start(), selfBytes); !s) return s.failure();
  if (Status s = CheckDigest(file, "the directory tree", tree, self.tree); !s) return s.failure();
  if (Status s = CheckDigest(file, "the part MD5 section", records, self.partMd5s); !s)
    return s.failure();
  PartDigest whole;
  whole.offset = 0;
  whole.count = layout.selfMd5Start() + 32;
  std::memcpy(whole.md5.data(), self.whole, sizeof self.whole);
  digests.wholeDirectory = whole;
  return digests;
}

}  // namespace

Result<Archive> ReadVpk(std::shared_ptr<ByteSource> directory, PartOpener parts) {
  Result<Layout> layout = ReadLayout(*directory);
  if (!layout) return layout.failure();
  std::vector<uint8_t> treeBytes(static_cast<size_t>(layout->treeSize));
  if (Status s = directory->ReadAt(layout->treeStart, treeBytes); !s) return s.failure();
  CheckedBytes tree(treeBytes, layout->treeStart, layout->dataStart(), directory->Name(),
                    "the directory tree");
  Result<std::vector<ArchiveEntry>> entries = ReadTree(tree, *layout, *directory);
  if (!entries) return entries.failure();
  ArchiveDigests digests;
  if (layout->version == 2) {
    Result<ArchiveDigests> read = ReadDigests(*directory, *layout, treeBytes);
    if (!read) return read.failure();
    digests = std::move(*read);
  }
  const ArchiveFormat format = layout->version == 1 ? ArchiveFormat::Vpk1 : ArchiveFormat::Vpk2;
  return Archive(format, std::move(directory), std::move(parts), std::move(*entries),
                 std::move(digests));
}

}  // namespace kw
