// ByteSource helpers and the in-memory source.
#include "archives/ByteSource.h"

#include <cstring>

namespace kw {

std::string OutsideMessage(const std::string& name, int64_t offset, int64_t count, int64_t size) {
  return name + ": " + std::to_string(count) + " bytes at offset " + std::to_string(offset) +
         " lie outside it (" + std::to_string(size) + " bytes)";
}

Status MemorySource::ReadAt(int64_t offset, std::span<uint8_t> out) const {
  const auto count = static_cast<int64_t>(out.size());
  if (!RangeInside(offset, count, Size()))
    return Fail(ErrorKind::Damaged, OutsideMessage(name_, offset, count, Size()));
  if (count > 0) std::memcpy(out.data(), bytes_.data() + offset, out.size());
  return Ok();
}

Result<std::vector<uint8_t>> ReadWhole(const ByteSource& source) {
  std::vector<uint8_t> bytes(static_cast<size_t>(source.Size()));
  Status read = source.ReadAt(0, bytes);
  if (!read) return read.failure();
  return bytes;
}

}  // namespace kw
