// A level already near the size does most of the shrinking; the box filter the rest.
#include "textures/Thumbnail.h"

#include <algorithm>

#include "textures/PixelDecode.h"

namespace kw::vtf {

RgbaImage FitInside(const RgbaImage& image, uint32_t size) {
  uint32_t larger = std::max(image.width, image.height);
  if (size == 0 || larger <= size) return image;
  RgbaImage out;
  out.width = std::max<uint32_t>(1, static_cast<uint32_t>(uint64_t{image.width} * size / larger));
  out.height = std::max<uint32_t>(1, static_cast<uint32_t>(uint64_t{image.height} * size / larger));
  out.pixels.resize(uint64_t{out.width} * out.height * 4);
  for (uint32_t y = 0; y < out.height; ++y) {
    uint32_t y0 = static_cast<uint32_t>(uint64_t{y} * image.height / out.height);
    uint32_t y1 =
        std::max(y0 + 1, static_cast<uint32_t>(uint64_t{y + 1} * image.height / out.height));
    for (uint32_t x = 0; x < out.width; ++x) {
      uint32_t x0 = static_cast<uint32_t>(uint64_t{x} * image.width / out.width);
      uint32_t x1 =
          std::max(x0 + 1, static_cast<uint32_t>(uint64_t{x + 1} * image.width / out.width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (uint32_t sy = y0; sy < y1; ++sy) {
        const uint8_t* p = image.pixels.data() + (uint64_t{sy} * image.width + x0) * 4;
        for (uint32_t sx = x0; sx < x1; ++sx, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      uint64_t n = uint64_t{y1 - y0} * (x1 - x0);
      uint8_t* o = out.pixels.data() + (uint64_t{y} * out.width + x) * 4;
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

Result<RgbaImage> MakeThumbnail(const VtfTexture& texture, uint32_t size) {
  const VtfInfo& info = texture.info;
  uint32_t mip = 0;
  while (mip + 1 < info.mipCount &&
         std::max(MipWidth(info, mip + 1), MipHeight(info, mip + 1)) >= size) {
    ++mip;
  }
  Result<RgbaImage> image = DecodeImage(texture, {mip, 0, 0, 0});
  if (!image) return image;
  return FitInside(*image, size);
}

}  // namespace kw::vtf
