// CRC32 through zlib, MD5 through nettle (Windows: its own CNG, as nettle is not built for it).
#include "archives/Checksums.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: bcrypt.h uses its types.
#include <bcrypt.h>
#else
#include <nettle/md5.h>
#endif
#include <zlib.h>

#include <algorithm>
#include <limits>

#if defined(_WIN32)
// A hash object of CNG's MD5 provider; a new one after each digest, as nettle's state is.
struct md5_ctx {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  md5_ctx() {
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) == 0) Restart();
  }
  ~md5_ctx() {
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
  md5_ctx(const md5_ctx&) = delete;
  md5_ctx& operator=(const md5_ctx&) = delete;
  void Restart() {
    if (hash) BCryptDestroyHash(hash);
    hash = nullptr;
    BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
  }
};

#endif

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

#if defined(_WIN32)

Md5::Md5() : state_(std::make_unique<md5_ctx>()) {}

void Md5::Add(std::span<const uint8_t> bytes) {
  constexpr size_t kPart = std::numeric_limits<ULONG>::max() / 2;
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kPart);
    BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(n), 0);
    bytes = bytes.subspan(n);
  }
}

Md5Digest Md5::Finish() {
  Md5Digest digest{};
  BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  state_->Restart();
  return digest;
}

#else

Md5::Md5() : state_(std::make_unique<md5_ctx>()) {
  md5_init(state_.get());
}

void Md5::Add(std::span<const uint8_t> bytes) {
  md5_update(state_.get(), bytes.size(), bytes.data());
}

// nettle starts the state afresh after a digest.
Md5Digest Md5::Finish() {
  Md5Digest digest{};
  md5_digest(state_.get(), digest.size(), digest.data());
  return digest;
}

#endif
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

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
