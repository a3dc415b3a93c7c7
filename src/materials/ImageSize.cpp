// Header-only size reads and the pixel limit.
#include "materials/ImageSize.h"

#include <algorithm>
#include <fstream>

#include "common/Format.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/FreeImageSupport.h"

namespace kw {
namespace {

// The first bytes of a file, as many as it has up to the wanted count.
std::string ReadPrefix(const std::string& path, size_t wanted) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(wanted, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(wanted));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

uint32_t LittleEndian(const std::string& bytes, size_t offset, size_t width) {
  uint32_t value = 0;
  for (size_t i = width; i-- > 0;)
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// A DDS file: "DDS ", the header's size (124), flags, then height and width.
std::optional<ImageSize> DdsSize(const std::string& path) {
  std::string bytes = ReadPrefix(path, 20);
  if (bytes.size() < 20 || bytes.compare(0, 4, "DDS ") != 0) return std::nullopt;
  return ImageSize{LittleEndian(bytes, 16, 4), LittleEndian(bytes, 12, 4)};
}

// A GIF file: the logical screen, then the first image, which FreeImage loads at its own size
// and which may be larger than the screen; the larger of the two on each side counts. The
// extensions before the first image are short, so the first 64 KiB nearly always hold it.
std::optional<ImageSize> GifSize(const std::string& path) {
  std::string bytes = ReadPrefix(path, 64 * 1024);
  if (bytes.size() < 13 || bytes.compare(0, 3, "GIF") != 0) return std::nullopt;
  ImageSize size{LittleEndian(bytes, 6, 2), LittleEndian(bytes, 8, 2)};
  unsigned flags = static_cast<unsigned char>(bytes[10]);
  size_t at = 13 + ((flags & 0x80) ? 3u * (2u << (flags & 7)) : 0u);
  while (at < bytes.size() && bytes[at] == 0x21) {  // extension: label, then sub-blocks
    at += 2;
    while (at < bytes.size() && bytes[at] != 0) at += 1 + static_cast<unsigned char>(bytes[at]);
    ++at;
  }
  if (at + 9 <= bytes.size() && bytes[at] == 0x2C) {
    size.width = std::max(size.width, LittleEndian(bytes, at + 5, 2));
    size.height = std::max(size.height, LittleEndian(bytes, at + 7, 2));
  }
  return size;
}

ImageHeader FromOwnReader(std::optional<ImageSize> size) {
  if (!size) return {};
  return {HeaderRead::Read, *size};
}

}  // namespace

bool IsPowerOfTwo(uint32_t side) {
  return (side & (side - 1)) == 0;
}

uint32_t PowerOfTwoSide(uint32_t side) {
  if (IsPowerOfTwo(side)) return side;
  uint64_t power = 1;
  while (power < side) power <<= 1;
  return power > UINT32_MAX ? side : static_cast<uint32_t>(power);
}

uint64_t TexturePixels(ImageSize size) {
  return uint64_t{PowerOfTwoSide(size.width)} * PowerOfTwoSide(size.height);
}

ImageLimits ImageLimitsFromSettings(const SettingsStore& settings) {
  int32_t value = settings.Get(settings::kMaxImagePixels);
  ImageLimits limits;
  if (value > 0) limits.maxPixels = static_cast<uint64_t>(value);
  return limits;
}

ImageHeader ReadImageHeader(FREE_IMAGE_FORMAT format, const std::string& path) {
  image::EnsureFreeImage();
  if (format == FIF_DDS) return FromOwnReader(DdsSize(path));
  if (format == FIF_GIF) return FromOwnReader(GifSize(path));
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return {};
  if (format == FIF_TARGA && !image::TgaHeaderIsSafe(path)) return {};
  if (!FreeImage_FIFSupportsNoPixels(format)) return {HeaderRead::NeedsPixels, {}};
  image::Bitmap header(image::LoadWithFlags(format, path, FIF_LOAD_NOPIXELS));
  if (!header) return {};
  return {HeaderRead::Read, {FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get())}};
}

std::optional<std::string> TooLargeReason(const std::string& path, ImageSize size,
                                          const ImageLimits& limits) {
  // A TGA header keeps each side in 16 bits: 32768 is the largest power of two it can hold, and
  // a long thin image can stay within the pixel limit yet need a side of 65536.
  constexpr uint32_t kMaxTgaSide = 32768;
  const uint32_t width = PowerOfTwoSide(size.width), height = PowerOfTwoSide(size.height);
  if (TexturePixels(size) <= limits.maxPixels) {
    if (width <= kMaxTgaSide && height <= kMaxTgaSide) return std::nullopt;
    return StrPrintf(
        "Image too large: %s is %u x %u pixels, %u x %u with power-of-two sides; a TGA side may "
        "be at most %u pixels",
        path.c_str(), size.width, size.height, width, height, kMaxTgaSide);
  }
  return StrPrintf(
      "Image too large: %s is %u x %u pixels, %u x %u with power-of-two sides; the limit "
      "(setting MaxImagePixels) is %llu pixels",
      path.c_str(), size.width, size.height, PowerOfTwoSide(size.width),
      PowerOfTwoSide(size.height), static_cast<unsigned long long>(limits.maxPixels));
}

}  // namespace kw
