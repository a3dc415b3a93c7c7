// MissingPixelData: the size each format's header promises, walked without decoding a pixel.
#include "materials/ImageCompleteness.h"

#include <cstdint>

namespace kw::image {
namespace {

constexpr const char* kCutShort = "the file ends before its pixel data does (it is cut short)";

uint32_t Le16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
uint32_t Le32(std::string_view b, size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}
uint32_t Be16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1]));
}
uint64_t Be32(std::string_view b, size_t at) {
  return uint64_t{Be16(b, at)} << 16 | Be16(b, at + 2);
}
unsigned char Byte(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// Uncompressed pixels follow the header, the identification field and the colour map; a
// run-length image is walked packet by packet (a packet header, then one pixel or n pixels).
std::optional<std::string> TgaMissing(std::string_view b) {
  if (b.size() < 18) return std::nullopt;
  const uint64_t mapBytes = Byte(b, 1) == 1 ? uint64_t{Le16(b, 5)} * ((Byte(b, 7) + 7u) / 8u) : 0;
  const uint64_t pixels = uint64_t{Le16(b, 12)} * Le16(b, 14);
  const uint64_t pixelBytes = (Byte(b, 16) + 7u) / 8u;
  uint64_t at = 18 + uint64_t{Byte(b, 0)} + mapBytes;
  const unsigned type = Byte(b, 2);
  if (type == 1 || type == 2 || type == 3)
    return at + pixels * pixelBytes <= b.size() ? std::nullopt
                                                : std::optional<std::string>(kCutShort);
  if (type != 9 && type != 10 && type != 11) return std::nullopt;
  for (uint64_t left = pixels; left > 0;) {
    if (at >= b.size()) return kCutShort;
    const unsigned packet = Byte(b, at++);
    const uint64_t count = (packet & 0x7Fu) + 1u;
    at += (packet & 0x80u) ? pixelBytes : count * pixelBytes;
    if (at > b.size()) return kCutShort;
    left -= count < left ? count : left;
  }
  return std::nullopt;
}

bool IsStandaloneMarker(unsigned marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0xD8;
}

// Segments from the start marker to the end marker; after a scan header the entropy-coded data
// runs to the next marker (a 0xFF in it is followed by 0x00 or a restart marker).
std::optional<std::string> JpegMissing(std::string_view b) {
  size_t at = 2;
  while (true) {
    while (at < b.size() && Byte(b, at) != 0xFF) ++at;  // the data of a scan
    while (at < b.size() && Byte(b, at) == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) return "the file ends before its end-of-image marker (it is cut short)";
    const unsigned marker = Byte(b, at++);
    if (marker == 0xD9) return std::nullopt;
    if (marker == 0x00 || IsStandaloneMarker(marker)) continue;
    if (at + 2 > b.size()) return kCutShort;
    at += Be16(b, at);
    if (at > b.size()) return kCutShort;
  }
}

// The header, three sections of their own length, then the merged picture: its compression, and
// raw rows or a table of row lengths followed by those rows.
std::optional<std::string> PsdMissing(std::string_view b) {
  if (b.size() < 26) return std::nullopt;
  const bool big = Be16(b, 4) == 2;  // PSB: larger lengths
  const uint64_t channels = Be16(b, 12), height = Be32(b, 14), width = Be32(b, 18);
  const uint64_t depth = Be16(b, 22);
  uint64_t at = 26;
  for (int section = 0; section < 3; ++section) {
    const bool wide = big && section == 2;
    if (at + (wide ? 8 : 4) > b.size()) return kCutShort;
    const uint64_t length = wide ? Be32(b, at) << 32 | Be32(b, at + 4) : Be32(b, at);
    at += (wide ? 8 : 4) + length;
    if (at > b.size()) return kCutShort;
  }
  if (at + 2 > b.size()) return kCutShort;
  const unsigned compression = Be16(b, at);
  at += 2;
  const uint64_t rows = channels * height;
  if (compression == 0)
    return at + rows * ((width * depth + 7) / 8) <= b.size()
               ? std::nullopt
               : std::optional<std::string>(kCutShort);
  if (compression != 1) return std::nullopt;
  const uint64_t entry = big ? 4 : 2;
  if (at + rows * entry > b.size()) return kCutShort;
  uint64_t data = at + rows * entry;
  for (uint64_t row = 0; row < rows; ++row, at += entry) data += big ? Be32(b, at) : Be16(b, at);
  return data <= b.size() ? std::nullopt : std::optional<std::string>(kCutShort);
}

// Uncompressed rows of 4-byte multiples from the pixel data offset (run-length BMPs end their
// own data and are not measured).
std::optional<std::string> BmpMissing(std::string_view b) {
  if (b.size() < 30) return std::nullopt;
  const uint64_t offset = Le32(b, 10);
  const uint32_t headerSize = Le32(b, 14);
  if (headerSize < 40 || b.size() < 14 + 40) return std::nullopt;
  const uint64_t width = Le32(b, 18);
  const auto height = static_cast<int32_t>(Le32(b, 22));
  const uint64_t bits = Le16(b, 28), compression = Le32(b, 30);
  if (compression != 0 && compression != 3) return std::nullopt;
  const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
  const uint64_t rows = height < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{height})
                                   : static_cast<uint64_t>(height);
  return offset + rows * rowBytes <= b.size() ? std::nullopt
                                              : std::optional<std::string>(kCutShort);
}

// FreeImage's GIF reader writes each image of the file into a picture of the logical screen's
// size without clipping it: an image descriptor reaching past the screen writes past the
// picture's memory. Walks the blocks and refuses such a file, and one whose blocks end early.
std::optional<std::string> GifMissing(std::string_view b) {
  if (b.size() < 13) return std::optional<std::string>(kCutShort);
  const uint32_t screenWidth = Le16(b, 6), screenHeight = Le16(b, 8);
  auto tableBytes = [](unsigned flags) -> size_t {
    return (flags & 0x80) ? size_t{3} << ((flags & 7) + 1) : 0;
  };
  size_t at = 13 + tableBytes(Byte(b, 10));
  // Sub-blocks of data: a length byte, that many bytes, until a length of 0.
  auto skipSubBlocks = [&]() {
    while (at < b.size()) {
      const size_t length = Byte(b, at);
      at += 1 + length;
      if (length == 0) return true;
    }
    return false;
  };
  while (at < b.size()) {
    const unsigned introducer = Byte(b, at);
    if (introducer == 0x3B) return std::nullopt;  // the trailer
    if (introducer == 0x21) {                     // an extension: its label, then sub-blocks
      at += 2;
      if (!skipSubBlocks()) return std::optional<std::string>(kCutShort);
    } else if (introducer == 0x2C) {  // an image: where it lies, its table, its data
      if (at + 10 > b.size()) return std::optional<std::string>(kCutShort);
      const uint32_t left = Le16(b, at + 1), top = Le16(b, at + 3);
      const uint32_t width = Le16(b, at + 5), height = Le16(b, at + 7);
      if (left + width > screenWidth || top + height > screenHeight)
        return "an image of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels at " + std::to_string(left) + ", " + std::to_string(top) +
               " reaches past the picture's " + std::to_string(screenWidth) + " x " +
               std::to_string(screenHeight);
      at += 10 + tableBytes(Byte(b, at + 9)) + 1;  // and the LZW code size
      if (!skipSubBlocks()) return std::optional<std::string>(kCutShort);
    } else {
      return std::nullopt;  // not a block of a GIF: the reader says what is wrong
    }
  }
  return std::optional<std::string>(kCutShort);
}

}  // namespace

std::optional<std::string> MissingPixelData(CheckedKind kind, std::string_view bytes) {
  switch (kind) {
    case CheckedKind::Tga:
      return TgaMissing(bytes);
    case CheckedKind::Jpeg:
      return JpegMissing(bytes);
    case CheckedKind::Psd:
      return PsdMissing(bytes);
    case CheckedKind::Bmp:
      return BmpMissing(bytes);
    case CheckedKind::Gif:
      return GifMissing(bytes);
    case CheckedKind::Other:
      break;
  }
  return std::nullopt;
}

}  // namespace kw::image
