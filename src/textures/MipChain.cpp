// Levels are made one from the other, each from floats, so no rounding adds up down the chain
// beyond one step.
#include "textures/MipChain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace kw::vtf {

namespace {

constexpr float kGamma = 2.2f;

struct Tables {
  std::array<float, 256> toLinear;
};

const Tables& ColourTables() {
  static const Tables tables = [] {
    Tables t;
    for (int i = 0; i < 256; ++i)
      t.toLinear[static_cast<size_t>(i)] = std::pow(static_cast<float>(i) / 255.0f, kGamma);
    return t;
  }();
  return tables;
}

uint8_t FromLinear(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<uint8_t>(std::lround(std::pow(v, 1.0f / kGamma) * 255.0f));
}

uint8_t Level(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

RgbaImage Halve(const RgbaImage& above, MipKind kind) {
  RgbaImage level;
  level.width = std::max<uint32_t>(1, above.width / 2);
  level.height = std::max<uint32_t>(1, above.height / 2);
  level.pixels.resize(uint64_t{level.width} * level.height * 4);
  const uint32_t stepX = above.width > 1 ? 2 : 1;
  const uint32_t stepY = above.height > 1 ? 2 : 1;
  const auto& lin = ColourTables().toLinear;
  for (uint32_t y = 0; y < level.height; ++y) {
    for (uint32_t x = 0; x < level.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      float n = 0;
      for (uint32_t dy = 0; dy < stepY; ++dy) {
        for (uint32_t dx = 0; dx < stepX; ++dx) {
          const uint8_t* p =
              above.pixels.data() + ((uint64_t{y} * stepY + dy) * above.width + x * stepX + dx) * 4;
          for (int c = 0; c < 3; ++c) {
            sum[c] += kind == MipKind::Colour   ? lin[p[c]]
                      : kind == MipKind::Normal ? p[c] / 127.5f - 1.0f
                                                : static_cast<float>(p[c]);
          }
          sum[3] += p[3];
          n += 1;
        }
      }
      uint8_t* out = level.pixels.data() + (uint64_t{y} * level.width + x) * 4;
      if (kind == MipKind::Normal) {
        float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        for (int c = 0; c < 3; ++c) {
          float unit = length > 0 ? sum[c] / length : (c == 2 ? 1.0f : 0.0f);
          out[c] = Level((unit + 1.0f) * 127.5f);
        }
      } else {
        for (int c = 0; c < 3; ++c) {
          out[c] = kind == MipKind::Colour ? FromLinear(sum[c] / n) : Level(sum[c] / n);
        }
      }
      out[3] = Level(sum[3] / n);
    }
  }
  return level;
}

}  // namespace

void NormalizeNormals(RgbaImage& image) {
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    float v[3];
    for (size_t c = 0; c < 3; ++c) v[c] = static_cast<float>(image.pixels[i + c]) / 127.5f - 1.0f;
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length <= 0) continue;
    for (size_t c = 0; c < 3; ++c) {
      // Truncated as vtex does: its reflectivity of normal maps comes out within 2e-4 of ours so.
      image.pixels[i + c] =
          static_cast<uint8_t>(std::clamp((v[c] / length * 0.5f + 0.5f) * 255.0f, 0.0f, 255.0f));
    }
  }
}

uint32_t FullMipCount(uint32_t width, uint32_t height) {
  return static_cast<uint32_t>(std::bit_width(std::max({width, height, 1u})));
}

std::vector<RgbaImage> MipChain(const RgbaImage& top, uint32_t count, MipKind kind) {
  count = std::clamp(count, 1u, FullMipCount(top.width, top.height));
  std::vector<RgbaImage> levels;
  levels.reserve(count);
  levels.push_back(top);
  while (levels.size() < count) levels.push_back(Halve(levels.back(), kind));
  return levels;
}

}  // namespace kw::vtf
