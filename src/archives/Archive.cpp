// Archive: entry lookup, the data files opened on demand, and the reads of an entry.
#include "archives/Archive.h"

#include <algorithm>
#include <cstdio>

namespace kw {
namespace {

constexpr int64_t kStreamPiece = 1 << 20;

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// An entry as a ByteSource: its preload bytes, then its data.
class EntrySource final : public ByteSource {
 public:
  EntrySource(std::shared_ptr<ByteSource> directory, std::shared_ptr<ByteSource> data,
              ArchiveEntry entry, std::string name)
      : directory_(std::move(directory)),
        data_(std::move(data)),
        entry_(std::move(entry)),
        name_(std::move(name)) {}

  int64_t Size() const override { return entry_.Size(); }
  const std::string& Name() const override { return name_; }
  Status ReadAt(int64_t offset, std::span<uint8_t> out) const override {
    const auto count = static_cast<int64_t>(out.size());
    if (!RangeInside(offset, count, Size()))
      return Fail(ErrorKind::Damaged, OutsideMessage(name_, offset, count, Size()));
    if (offset < entry_.preloadSize) {
      const int64_t n = std::min(count, entry_.preloadSize - offset);
      Status s =
          directory_->ReadAt(entry_.preloadOffset + offset, out.first(static_cast<size_t>(n)));
      if (!s) return s;
      out = out.subspan(static_cast<size_t>(n));
      offset += n;
    }
    if (out.empty()) return Ok();
    return data_->ReadAt(entry_.offset + (offset - entry_.preloadSize), out);
  }

 private:
  std::shared_ptr<ByteSource> directory_;
  std::shared_ptr<ByteSource> data_;
  ArchiveEntry entry_;
  std::string name_;
};

}  // namespace

std::string FoldEntryPath(std::string_view path) {
  std::string folded(path);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
  }
  return folded;
}

Archive::Archive(ArchiveFormat format, std::shared_ptr<ByteSource> directory, PartOpener parts,
                 std::vector<ArchiveEntry> entries, ArchiveDigests digests)
    : format_(format),
      directory_(std::move(directory)),
      openPart_(std::move(parts)),
      entries_(std::move(entries)),
      digests_(std::move(digests)) {
  byPath_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) byPath_.emplace(FoldEntryPath(entries_[i].path), i);
}

const ArchiveEntry* Archive::Find(std::string_view path) const {
  auto it = byPath_.find(FoldEntryPath(path));
  return it == byPath_.end() ? nullptr : &entries_[it->second];
}

Result<std::shared_ptr<ByteSource>> Archive::Part(int part) const {
  if (part == kDirectoryPart) return directory_;
  std::lock_guard<std::mutex> lock(parts_->mutex);
  auto it = parts_->sources.find(part);
  if (it != parts_->sources.end()) return it->second;
  if (!openPart_)
    return Fail(ErrorKind::Companion, directory_->Name() + ": an entry lies in data file " +
                                          std::to_string(part) +
                                          ", but this archive has no data files");
  Result<std::shared_ptr<ByteSource>> opened = openPart_(part);
  if (!opened) return Fail(ErrorKind::Companion, opened.error());
  parts_->sources.emplace(part, *opened);
  return opened;
}

Result<std::unique_ptr<ByteSource>> Archive::Open(const ArchiveEntry& entry) const {
  Result<std::shared_ptr<ByteSource>> data = Part(entry.part);
  if (!data) return Fail(data.kind(), Describe(entry) + ": " + data.error());
  if (!RangeInside(entry.offset, entry.length, (*data)->Size()))
    return Fail(ErrorKind::Damaged, entry.path + ": its data (" + std::to_string(entry.length) +
                                        " bytes at offset " + std::to_string(entry.offset) +
                                        ") lies outside " + (*data)->Name() + " (" +
                                        std::to_string((*data)->Size()) + " bytes)");
  return std::unique_ptr<ByteSource>(
      new EntrySource(directory_, *data, entry, entry.path + " in " + directory_->Name()));
}

Status Archive::Stream(const ArchiveEntry& entry, const EntrySink& sink) const {
  Result<std::unique_ptr<ByteSource>> source = Open(entry);
  if (!source) return source.failure();
  std::vector<uint8_t> piece(static_cast<size_t>(std::min(entry.Size(), kStreamPiece)));
  Crc32 crc;
  for (int64_t at = 0; at < entry.Size();) {
    const int64_t n = std::min(kStreamPiece, entry.Size() - at);
    std::span<uint8_t> bytes(piece.data(), static_cast<size_t>(n));
    Status read = (*source)->ReadAt(at, bytes);
    if (!read) return read;
    crc.Add(bytes);
    Status taken = sink(bytes);
    if (!taken) return taken;
    at += n;
  }
  if (crc.Value() != entry.crc) return CrcMismatch(entry, crc.Value());
  return Ok();
}

Result<std::vector<uint8_t>> Archive::Read(const ArchiveEntry& entry) const {
  // Opened first, so that no size the archive states is allocated before it is known to fit.
  Result<std::unique_ptr<ByteSource>> source = Open(entry);
  if (!source) return source.failure();
  std::vector<uint8_t> whole(static_cast<size_t>(entry.Size()));
  Status read = (*source)->ReadAt(0, whole);
  if (!read) return read.failure();
  const uint32_t crc = Crc32Of(whole);
  if (crc != entry.crc) return CrcMismatch(entry, crc);
  return whole;
}

Result<std::vector<uint8_t>> Archive::Read(std::string_view path) const {
  const ArchiveEntry* entry = Find(path);
  if (!entry)
    return Fail(ErrorKind::NotFound, directory_->Name() + " holds no " + std::string(path));
  return Read(*entry);
}

std::string Archive::Describe(const ArchiveEntry& entry) const {
  return entry.path + " in " + directory_->Name();
}

Error Archive::CrcMismatch(const ArchiveEntry& entry, uint32_t actual) const {
  return Fail(ErrorKind::Damaged, Describe(entry) + ": the archive gives the CRC " +
                                      Hex8(entry.crc) + ", its bytes give " + Hex8(actual));
}

}  // namespace kw
