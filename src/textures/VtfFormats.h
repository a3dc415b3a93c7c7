// The image formats of the Source engine's textures: their numbers in a VTF header, their names
// (as vtf2tga prints them) and the bytes one image of a format takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kw::vtf {

enum class ImageFormat : int32_t {
  None = -1,
  RGBA8888 = 0,
  ABGR8888 = 1,
  RGB888 = 2,
  BGR888 = 3,
  RGB565 = 4,
  I8 = 5,
  IA88 = 6,
  P8 = 7,
  A8 = 8,
  RGB888_BLUESCREEN = 9,
  BGR888_BLUESCREEN = 10,
  ARGB8888 = 11,
  BGRA8888 = 12,
  DXT1 = 13,
  DXT3 = 14,
  DXT5 = 15,
  BGRX8888 = 16,
  BGR565 = 17,
  BGRX5551 = 18,
  BGRA4444 = 19,
  DXT1_ONEBITALPHA = 20,
  BGRA5551 = 21,
  UV88 = 22,
  UVWQ8888 = 23,
  RGBA16161616F = 24,
  RGBA16161616 = 25,
  UVLX8888 = 26,
  R32F = 27,
  RGB323232F = 28,
  RGBA32323232F = 29,
  ATI2N = 37,
  ATI1N = 38,
};

// How the samples of a format are stored, for the code that must keep what it holds.
enum class SampleKind { Unorm8, Unorm16, Float };

struct FormatInfo {
  ImageFormat format;
  std::string_view name;
  uint32_t bytesPerPixel;  // 0 for block formats
  uint32_t blockBytes;     // bytes of a 4x4 block; 0 for pixel formats
  bool hasAlpha;
  SampleKind samples;
};

// What the engine's format number means; nothing for a number no texture uses.
const FormatInfo* FindFormat(ImageFormat format);
const FormatInfo* FindFormat(int32_t number);
std::optional<ImageFormat> FormatFromName(std::string_view name);
// "DXT1", ...; "unknown" for a number the table does not hold.
std::string_view FormatName(ImageFormat format);
// Every format the table holds, in the engine's order.
const FormatInfo* AllFormats(size_t* count);

// Bytes one image of width x height x depth takes in the format (a block format rounds each
// side up to whole 4x4 blocks); 0 for an unknown format. Sides are at most 65535, so the
// product fits in 64 bits.
uint64_t ImageBytes(ImageFormat format, uint32_t width, uint32_t height, uint32_t depth);

}  // namespace kw::vtf
