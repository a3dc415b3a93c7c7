// The pixel formats written as PixelDecode reads them; the DXT blocks through libsquish, in
// strips of block rows on several threads (its cluster fit is the slow part of a compile).
#include "textures/PixelEncode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "textures/DxtCodec.h"

namespace kw::vtf {

namespace {

using F = ImageFormat;

// The inverse of the decoder's widening: 4 bits keep the high nibble, 5 and 6 the nearest level.
uint32_t Bits(uint8_t v, int bits) {
  if (bits == 4) return uint32_t{v} >> 4;
  uint32_t most = (1u << bits) - 1;
  return (uint32_t{v} * most + 127) / 255;
}

void PutWord(uint8_t* p, uint32_t w) {
  p[0] = static_cast<uint8_t>(w & 0xFF);
  p[1] = static_cast<uint8_t>((w >> 8) & 0xFF);
}

// Float formats hold linear light, shown through the sRGB curve (ToneMap): an 8-bit colour level
// is taken back through that curve, alpha as it is.
float FloatLevel(uint8_t level, int channel) {
  float v = static_cast<float>(level) / 255.0f;
  if (channel == 3) return v;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// One pixel of a pixel format; `out` has the format's bytes per pixel.
void EncodePixel(const uint8_t* in, F format, uint8_t* out) {
  const uint8_t r = in[0], g = in[1], b = in[2], a = in[3];
  auto put = [&](std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), out);
  };
  switch (format) {
    case F::RGBA8888:
    case F::UVWQ8888:
    case F::UVLX8888:
      put({r, g, b, a});
      break;
    case F::ABGR8888:
      put({a, b, g, r});
      break;
    case F::ARGB8888:
      put({a, r, g, b});
      break;
    case F::BGRA8888:
      put({b, g, r, a});
      break;
    case F::BGRX8888:
      put({b, g, r, 255});
      break;
    case F::RGB888:
    case F::RGB888_BLUESCREEN:
      put({r, g, b});
      break;
    case F::BGR888:
    case F::BGR888_BLUESCREEN:
      put({b, g, r});
      break;
    case F::RGB565:
      PutWord(out, Bits(r, 5) | (Bits(g, 6) << 5) | (Bits(b, 5) << 11));
      break;
    case F::BGR565:
      PutWord(out, Bits(b, 5) | (Bits(g, 6) << 5) | (Bits(r, 5) << 11));
      break;
    case F::BGRA4444:
      PutWord(out, Bits(b, 4) | (Bits(g, 4) << 4) | (Bits(r, 4) << 8) | (Bits(a, 4) << 12));
      break;
    case F::BGRA5551:
    case F::BGRX5551:
      PutWord(out, Bits(b, 5) | (Bits(g, 5) << 5) | (Bits(r, 5) << 10) |
                       (format == F::BGRX5551 || a >= 128 ? 0x8000u : 0u));
      break;
    case F::I8:
    case F::P8:
      put({static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000)});
      break;
    case F::A8:
      put({a});
      break;
    case F::IA88:
      put({static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000), a});
      break;
    case F::UV88:
      put({r, g});
      break;
    case F::RGBA16161616:
      // Colour in fixed point with 1.0 at 4096, alpha a plain 16-bit level.
      for (int c = 0; c < 3; ++c) PutWord(out + 2 * c, uint32_t{in[c]} << 4);
      PutWord(out + 6, uint32_t{in[3]} * 257);
      break;
    case F::RGBA16161616F:
      for (int c = 0; c < 4; ++c) PutWord(out + 2 * c, FloatToHalf(FloatLevel(in[c], c)));
      break;
    case F::R32F: {
      float v = FloatLevel(r, 0);
      std::memcpy(out, &v, 4);
      break;
    }
    case F::RGB323232F:
    case F::RGBA32323232F:
      for (int c = 0; c < (format == F::RGB323232F ? 3 : 4); ++c) {
        float v = FloatLevel(in[c], c);
        std::memcpy(out + 4 * c, &v, 4);
      }
      break;
    default:
      break;
  }
}

// One channel of a 4x4 tile as a BC4 block: the tile's extremes as end points, each level the
// nearest of the eight.
void EncodeChannelBlock(const uint8_t (&levels)[16], uint8_t* block) {
  uint8_t lo = *std::min_element(levels, levels + 16);
  uint8_t hi = *std::max_element(levels, levels + 16);
  block[0] = hi;
  block[1] = lo;
  int palette[8] = {hi, lo};
  for (int i = 1; i < 7; ++i) palette[i + 1] = ((7 - i) * hi + i * lo + 3) / 7;
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0;
    for (int k = 1; k < 8; ++k) {
      if (std::abs(palette[k] - levels[i]) < std::abs(palette[best] - levels[i])) best = k;
    }
    if (hi == lo) best = 0;
    bits |= uint64_t(best) << (3 * i);
  }
  for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
}

std::vector<uint8_t> EncodeChannelBlocks(const RgbaImage& image, F format) {
  const bool two = format == F::ATI2N;
  const uint32_t blocksWide = (image.width + 3) / 4, blocksHigh = (image.height + 3) / 4;
  std::vector<uint8_t> out(uint64_t{blocksWide} * blocksHigh * (two ? 16 : 8));
  uint8_t* block = out.data();
  for (uint32_t by = 0; by < blocksHigh; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      for (int channel = 0; channel < (two ? 2 : 1); ++channel, block += 8) {
        uint8_t levels[16];
        for (uint32_t i = 0; i < 16; ++i) {
          uint32_t x = std::min(bx * 4 + i % 4, image.width - 1);
          uint32_t y = std::min(by * 4 + i / 4, image.height - 1);
          levels[i] =
              image.pixels[(uint64_t{y} * image.width + x) * 4 + static_cast<uint64_t>(channel)];
        }
        EncodeChannelBlock(levels, block);
      }
    }
  }
  return out;
}

// DXT blocks of strips of block rows, one strip per thread.
std::vector<uint8_t> EncodeDxt(const RgbaImage& image, F format, const EncodeOptions& options) {
  const uint32_t blockRows = (image.height + 3) / 4;
  const uint64_t rowBytes = ImageBytes(format, image.width, 4, 1);
  std::vector<uint8_t> out(rowBytes * blockRows);
  unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
  threads = std::min<unsigned>(threads, std::max<uint32_t>(1, blockRows / 8));
  auto strip = [&](uint32_t first, uint32_t last) {
    uint32_t rows = std::min(image.height, last * 4) - first * 4;
    const uint8_t* pixels = image.pixels.data() + uint64_t{first} * 4 * image.width * 4;
    std::vector<uint8_t> blocks =
        EncodeBlocks(format, pixels, image.width, rows, options.oneBitAlpha, options.fastBlocks);
    std::memcpy(out.data() + first * rowBytes, blocks.data(), blocks.size());
  };
  if (threads <= 1) {
    strip(0, blockRows);
    return out;
  }
  std::vector<std::thread> workers;
  uint32_t per = (blockRows + threads - 1) / threads;
  for (uint32_t first = 0; first < blockRows; first += per) {
    workers.emplace_back(strip, first, std::min(blockRows, first + per));
  }
  for (std::thread& t : workers) t.join();
  return out;
}

}  // namespace

uint16_t FloatToHalf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  uint32_t sign = (bits >> 16) & 0x8000u;
  if (std::isnan(value)) return static_cast<uint16_t>(sign | 0x7E00u);
  float magnitude = std::fabs(value);
  if (magnitude >= 65520.0f) return static_cast<uint16_t>(sign | 0x7C00u);
  if (magnitude < std::ldexp(1.0f, -24) / 2) return static_cast<uint16_t>(sign);
  int exponent;
  std::frexp(magnitude, &exponent);  // magnitude = m * 2^exponent, m in [0.5, 1)
  int halfExponent = exponent - 1 + 15;
  if (halfExponent <= 0) {
    // Subnormal: units of 2^-24.
    auto units = static_cast<uint32_t>(std::nearbyint(std::ldexp(magnitude, 24)));
    return static_cast<uint16_t>(sign | units);
  }
  auto mantissa =
      static_cast<uint32_t>(std::nearbyint(std::ldexp(magnitude, 10 - (exponent - 1)))) - 1024u;
  uint32_t half = (static_cast<uint32_t>(halfExponent) << 10) + mantissa;  // a carry is right
  return static_cast<uint16_t>(sign | half);
}

Result<std::vector<uint8_t>> EncodePixels(const RgbaImage& image, ImageFormat format,
                                          const EncodeOptions& options) {
  const FormatInfo* info = FindFormat(format);
  if (!info) return Fail(ErrorKind::Refused, "unknown image format");
  if (image.width == 0 || image.height == 0) return Fail(ErrorKind::Refused, "empty image");
  if (format == F::ATI1N || format == F::ATI2N) return EncodeChannelBlocks(image, format);
  if (IsBlockFormat(format)) return EncodeDxt(image, format, options);
  uint64_t count = uint64_t{image.width} * image.height;
  std::vector<uint8_t> out(count * info->bytesPerPixel);
  for (uint64_t i = 0; i < count; ++i) {
    EncodePixel(image.pixels.data() + i * 4, format, out.data() + i * info->bytesPerPixel);
  }
  return out;
}

}  // namespace kw::vtf
