// CRC32 through zlib, MD5 through nettle.
#include "archives/Checksums.h"

#include <nettle/md5.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace kw {

void Crc32::Add(std::span<const uint8_t> bytes) {
  // zlib takes a length of uInt: feed a very large span in parts.
  constexpr size_t kPart = std::numeric_limits<uInt>::max() / 2;
  uLong crc = value_;
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kPart);
    crc = crc32(crc, bytes.data(), static_cast<uInt>(n));
    bytes = bytes.subspan(n);
  }
  value_ = static_cast<uint32_t>(crc);
}

uint32_t Crc32Of(std::span<const uint8_t> bytes) {
  Crc32 crc;
  crc.Add(bytes);
  return crc.Value();
}

Md5::Md5() : state_(std::make_unique<md5_ctx>()) {
  md5_init(state_.get());
}
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Add(std::span<const uint8_t> bytes) {
  md5_update(state_.get(), bytes.size(), bytes.data());
}

// nettle starts the state afresh after a digest.
Md5Digest Md5::Finish() {
  Md5Digest digest{};
  md5_digest(state_.get(), digest.size(), digest.data());
  return digest;
}

Md5Digest Md5Of(std::span<const uint8_t> bytes) {
  Md5 md5;
  md5.Add(bytes);
  return md5.Finish();
}

std::string HexOf(std::span<const uint8_t> bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

}  // namespace kw
