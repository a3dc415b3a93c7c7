// The checksums archives carry: CRC32 (every VPK and GMA entry, the GMA file) and MD5 (the VPK
// version 2 tree, chunk ranges and whole directory file).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct md5_ctx;  // nettle's state, kept inside the library

namespace kw {

// CRC32 as zlib computes it (polynomial 0xEDB88320), fed in pieces.
class Crc32 {
 public:
  void Add(std::span<const uint8_t> bytes);
  uint32_t Value() const { return value_; }

 private:
  uint32_t value_ = 0;
};

uint32_t Crc32Of(std::span<const uint8_t> bytes);

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
 public:
  Md5();
  ~Md5();
  Md5(Md5&&) noexcept;
  Md5& operator=(Md5&&) noexcept;
  void Add(std::span<const uint8_t> bytes);
  Md5Digest Finish();

 private:
  std::unique_ptr<md5_ctx> state_;
};

Md5Digest Md5Of(std::span<const uint8_t> bytes);

// Lower-case hexadecimal, for messages.
std::string HexOf(std::span<const uint8_t> bytes);

}  // namespace kw
