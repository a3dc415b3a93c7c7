// Decoded pictures: 8-bit RGBA for display and 8-bit files, and a wide form (16-bit or float
// RGBA) for the formats that hold more than 8 bits. Rows run top to bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "textures/VtfFormats.h"

namespace kw::vtf {

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // R, G, B, A per pixel
};

struct WideImage {
  uint32_t width = 0;
  uint32_t height = 0;
  SampleKind kind = SampleKind::Float;  // Unorm16: `unorm`; Float: `real`
  std::vector<uint16_t> unorm;          // R, G, B, A per pixel
  std::vector<float> real;              // R, G, B, A per pixel, linear
};

}  // namespace kw::vtf
