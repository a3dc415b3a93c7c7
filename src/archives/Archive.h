// Archive: the entries of a VPK or GMA archive and their bytes. The readers (VpkReader,
// GmaReader) make one from a directory source and, for a multi-part VPK, a way to open its
// numbered data files; nothing here knows where those bytes come from. An entry is found by its
// path, read whole (its CRC checked), streamed in pieces (the CRC checked at the end) or opened
// as a ByteSource of its own for a reader that wants to seek.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archives/ArchiveEntry.h"
#include "archives/ByteSource.h"
#include "archives/Checksums.h"
#include "common/Result.h"

namespace kw {

enum class ArchiveFormat { Vpk1, Vpk2, Gma };

// Opens numbered data file `part` (0 for `_000.vpk`).
using PartOpener = std::function<Result<std::shared_ptr<ByteSource>>(int part)>;

// A piece of an entry's bytes, in order; an error stops the stream and is handed back.
using EntrySink = std::function<Status(std::span<const uint8_t>)>;

// The checksums an archive states about itself beyond its entries' CRCs.
struct PartDigest {
  int part = kDirectoryPart;
  int64_t offset = 0;  // in that file
  int64_t count = 0;
  Md5Digest md5{};
};
struct ArchiveDigests {
  std::vector<PartDigest> parts;             // VPK 2: MD5s of ranges of the data files
  std::optional<PartDigest> wholeDirectory;  // VPK 2: MD5 of the directory file's first bytes
  std::optional<uint32_t> wholeCrc;          // GMA: CRC32 of the file before it
  int64_t wholeCrcCount = 0;
};

class Archive {
 public:
  Archive(ArchiveFormat format, std::shared_ptr<ByteSource> directory, PartOpener parts,
          std::vector<ArchiveEntry> entries, ArchiveDigests digests);

  ArchiveFormat format() const { return format_; }
  const std::vector<ArchiveEntry>& Entries() const { return entries_; }
  const ArchiveDigests& digests() const { return digests_; }
  const ByteSource& directory() const { return *directory_; }

  // The entry of that path, in any letter case and with '\' taken for '/'; null when none.
  const ArchiveEntry* Find(std::string_view path) const;

  // The file an entry's data lies in, opened once and kept.
  Result<std::shared_ptr<ByteSource>> Part(int part) const;

  // The whole entry, its CRC checked.
  Result<std::vector<uint8_t>> Read(const ArchiveEntry& entry) const;
  // The entry of that path (as Find), read whole; NotFound when there is none.
  Result<std::vector<uint8_t>> Read(std::string_view path) const;
  // The entry in order, in pieces of at most 1 MiB; its CRC is checked after the last piece
  // (a mismatch is an error after the sink has seen every byte, so that it can drop them).
  Status Stream(const ArchiveEntry& entry, const EntrySink& sink) const;
  // The entry as a source of its own, for random access; its CRC is not checked (Read is).
  Result<std::unique_ptr<ByteSource>> Open(const ArchiveEntry& entry) const;

  // "models/a.mdl in models_dir.vpk": an entry as messages name it.
  std::string Describe(const ArchiveEntry& entry) const;

 private:
  Error CrcMismatch(const ArchiveEntry& entry, uint32_t actual) const;

  ArchiveFormat format_;
  std::shared_ptr<ByteSource> directory_;
  PartOpener openPart_;
  std::vector<ArchiveEntry> entries_;
  ArchiveDigests digests_;
  std::unordered_map<std::string, size_t> byPath_;  // folded path -> first entry of it
  // The data files opened so far, behind a pointer so that an Archive moves.
  struct OpenParts {
    std::mutex mutex;
    std::map<int, std::shared_ptr<ByteSource>> sources;
  };
  std::shared_ptr<OpenParts> parts_ = std::make_shared<OpenParts>();
};

// An entry path folded for comparison: ASCII lower case, '\' as '/'.
std::string FoldEntryPath(std::string_view path);

}  // namespace kw
