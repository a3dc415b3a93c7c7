// The format table: one line per engine format.
#include "textures/VtfFormats.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace kw::vtf {

namespace {

using F = ImageFormat;
using S = SampleKind;

constexpr FormatInfo kFormats[] = {
    {F::RGBA8888, "RGBA8888", 4, 0, true, S::Unorm8},
    {F::ABGR8888, "ABGR8888", 4, 0, true, S::Unorm8},
    {F::RGB888, "RGB888", 3, 0, false, S::Unorm8},
    {F::BGR888, "BGR888", 3, 0, false, S::Unorm8},
    {F::RGB565, "RGB565", 2, 0, false, S::Unorm8},
    {F::I8, "I8", 1, 0, false, S::Unorm8},
    {F::IA88, "IA88", 2, 0, true, S::Unorm8},
    {F::P8, "P8", 1, 0, false, S::Unorm8},
    {F::A8, "A8", 1, 0, true, S::Unorm8},
    {F::RGB888_BLUESCREEN, "RGB888_BLUESCREEN", 3, 0, true, S::Unorm8},
    {F::BGR888_BLUESCREEN, "BGR888_BLUESCREEN", 3, 0, true, S::Unorm8},
    {F::ARGB8888, "ARGB8888", 4, 0, true, S::Unorm8},
    {F::BGRA8888, "BGRA8888", 4, 0, true, S::Unorm8},
    {F::DXT1, "DXT1", 0, 8, false, S::Unorm8},
    {F::DXT3, "DXT3", 0, 16, true, S::Unorm8},
    {F::DXT5, "DXT5", 0, 16, true, S::Unorm8},
    {F::BGRX8888, "BGRX8888", 4, 0, false, S::Unorm8},
    {F::BGR565, "BGR565", 2, 0, false, S::Unorm8},
    {F::BGRX5551, "BGRX5551", 2, 0, false, S::Unorm8},
    {F::BGRA4444, "BGRA4444", 2, 0, true, S::Unorm8},
    {F::DXT1_ONEBITALPHA, "DXT1_ONEBITALPHA", 0, 8, true, S::Unorm8},
    {F::BGRA5551, "BGRA5551", 2, 0, true, S::Unorm8},
    {F::UV88, "UV88", 2, 0, false, S::Unorm8},
    {F::UVWQ8888, "UVWQ8888", 4, 0, true, S::Unorm8},
    {F::RGBA16161616F, "RGBA16161616F", 8, 0, true, S::Float},
    {F::RGBA16161616, "RGBA16161616", 8, 0, true, S::Unorm16},
    {F::UVLX8888, "UVLX8888", 4, 0, true, S::Unorm8},
    {F::R32F, "R32F", 4, 0, false, S::Float},
    {F::RGB323232F, "RGB323232F", 12, 0, false, S::Float},
    {F::RGBA32323232F, "RGBA32323232F", 16, 0, true, S::Float},
    {F::ATI2N, "ATI2N", 0, 16, false, S::Unorm8},
    {F::ATI1N, "ATI1N", 0, 8, false, S::Unorm8},
};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

const FormatInfo* FindFormat(ImageFormat format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

const FormatInfo* FindFormat(int32_t number) {
  return FindFormat(static_cast<ImageFormat>(number));
}

std::optional<ImageFormat> FormatFromName(std::string_view name) {
  for (const FormatInfo& info : kFormats) {
    if (SameLetters(info.name, name)) return info.format;
  }
  return std::nullopt;
}

std::string_view FormatName(ImageFormat format) {
  const FormatInfo* info = FindFormat(format);
  return info ? info->name : std::string_view("unknown");
}

const FormatInfo* AllFormats(size_t* count) {
  *count = std::size(kFormats);
  return kFormats;
}

uint64_t ImageBytes(ImageFormat format, uint32_t width, uint32_t height, uint32_t depth) {
  const FormatInfo* info = FindFormat(format);
  if (!info) return 0;
  uint64_t slices = depth;
  if (info->blockBytes != 0) {
    uint64_t blocksWide = (uint64_t{width} + 3) / 4;
    uint64_t blocksHigh = (uint64_t{height} + 3) / 4;
    return blocksWide * blocksHigh * info->blockBytes * slices;
  }
  return uint64_t{width} * height * info->bytesPerPixel * slices;
}

}  // namespace kw::vtf
