// VerifyArchive: entry CRCs, then the archive's own digests.
#include "archives/VerifyArchive.h"

#include <algorithm>
#include <cstdio>

namespace kw {
namespace {

constexpr int64_t kPiece = 1 << 20;

// The bytes [offset, offset + count) of a source, in pieces.
Status ReadRange(const ByteSource& source, int64_t offset, int64_t count,
                 const std::function<void(std::span<const uint8_t>)>& take) {
  if (!RangeInside(offset, count, source.Size()))
    return Fail(ErrorKind::Damaged, OutsideMessage(source.Name(), offset, count, source.Size()));
  std::vector<uint8_t> piece(static_cast<size_t>(std::min(count, kPiece)));
  for (int64_t at = 0; at < count;) {
    const int64_t n = std::min(kPiece, count - at);
    std::span<uint8_t> bytes(piece.data(), static_cast<size_t>(n));
    if (Status s = source.ReadAt(offset + at, bytes); !s) return s;
    take(bytes);
    at += n;
  }
  return Ok();
}

Status CheckMd5(const Archive& archive, const PartDigest& digest, const char* what) {
  Result<std::shared_ptr<ByteSource>> part = archive.Part(digest.part);
  if (!part) return part.failure();
  Md5 md5;
  Status read = ReadRange(**part, digest.offset, digest.count,
                          [&md5](std::span<const uint8_t> bytes) { md5.Add(bytes); });
  if (!read) return read;
  const Md5Digest actual = md5.Finish();
  if (actual == digest.md5) return Ok();
  return Fail(ErrorKind::Damaged, (*part)->Name() + ": the MD5 of " + what + " (" +
                                      std::to_string(digest.count) + " bytes at offset " +
                                      std::to_string(digest.offset) + ") is " + HexOf(digest.md5) +
                                      ", its bytes give " + HexOf(actual));
}

Status CheckWholeCrc(const Archive& archive) {
  const ArchiveDigests& digests = archive.digests();
  Crc32 crc;
  Status read = ReadRange(archive.directory(), 0, digests.wholeCrcCount,
                          [&crc](std::span<const uint8_t> bytes) { crc.Add(bytes); });
  if (!read) return read;
  if (crc.Value() == *digests.wholeCrc) return Ok();
  char text[96];
  std::snprintf(text, sizeof text, ": the addon's CRC is %08x, its bytes give %08x",
                *digests.wholeCrc, crc.Value());
  return Fail(ErrorKind::Damaged, archive.directory().Name() + text);
}

}  // namespace

VerifyReport VerifyArchive(const Archive& archive) {
  VerifyReport report;
  auto note = [&report](Status status) {
    ++report.checked;
    if (!status) report.problems.push_back(status.failure());
  };
  for (const ArchiveEntry& entry : archive.Entries())
    note(archive.Stream(entry, [](std::span<const uint8_t>) { return Ok(); }));
  const ArchiveDigests& digests = archive.digests();
  for (const PartDigest& digest : digests.parts) note(CheckMd5(archive, digest, "a data range"));
  if (digests.wholeDirectory)
    note(CheckMd5(archive, *digests.wholeDirectory, "the directory file"));
  if (digests.wholeCrc) note(CheckWholeCrc(archive));
  return report;
}

}  // namespace kw
