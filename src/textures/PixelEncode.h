// 8-bit RGBA pixels into the stored bytes of an engine format: the inverse of PixelDecode, for
// the writer. The 16-bit and float formats take the 8-bit levels as they are (v / 255).
#pragma once

#include <cstdint>
#include <vector>

#include "common/Result.h"
#include "textures/Images.h"

namespace kw::vtf {

struct EncodeOptions {
  bool fastBlocks = false;   // squish's range fit instead of its cluster fit
  bool oneBitAlpha = false;  // DXT1 keeps a transparent colour for alpha below 128
};

// ImageBytes(format, width, height, 1) bytes; an unknown format is refused.
Result<std::vector<uint8_t>> EncodePixels(const RgbaImage& image, ImageFormat format,
                                          const EncodeOptions& options = {});

// A float's nearest half-precision value (rounded to even; too large becomes infinity).
uint16_t FloatToHalf(float value);

}  // namespace kw::vtf
