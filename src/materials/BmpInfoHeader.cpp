// WithClassicBmpHeader: the file header, the first 40 bytes of the long header, the masks where
// needed, the palette and the pixels, with the offsets made to match.
#include "materials/BmpInfoHeader.h"

#include <cstdint>

namespace kw::image {
namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kClassicHeader = 40;
constexpr uint32_t kBitFields = 3, kAlphaBitFields = 6, kPlainRgb = 0;

uint32_t Le32(std::string_view b, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return value;
}

void PutLe32(std::string& b, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<std::string> WithClassicBmpHeader(std::string_view b) {
  if (b.size() < kFileHeader + 124 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const uint32_t headerSize = Le32(b, kFileHeader);
  if (headerSize != 108 && headerSize != 124) return std::nullopt;
  const uint32_t pixelOffset = Le32(b, 10);
  const size_t afterHeader = kFileHeader + headerSize;
  if (pixelOffset < afterHeader || pixelOffset > b.size()) return std::nullopt;
  const uint32_t bits = Le32(b, 28) & 0xFFFF;
  uint32_t compression = Le32(b, 30);
  const std::string_view masks = b.substr(kFileHeader + kClassicHeader, 12);
  bool masksFollow = false;
  if (compression == kBitFields || compression == kAlphaBitFields) {
    // The usual 32-bit layout is what plain 32-bit pixels mean, alpha included.
    const bool usual = bits == 32 && Le32(b, 54) == 0x00FF0000 && Le32(b, 58) == 0x0000FF00 &&
                       Le32(b, 62) == 0x000000FF;
    compression = usual ? kPlainRgb : kBitFields;
    masksFollow = !usual;
  }
  std::string out(b.substr(0, kFileHeader + kClassicHeader));
  PutLe32(out, kFileHeader, kClassicHeader);
  PutLe32(out, 30, compression);
  if (masksFollow) out.append(masks);
  const size_t newOffset = out.size() + (pixelOffset - afterHeader);
  out.append(b.substr(afterHeader));  // the palette, the pixels and whatever follows
  PutLe32(out, 10, static_cast<uint32_t>(newOffset));
  PutLe32(out, 2, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace kw::image
