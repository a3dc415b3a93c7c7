// The pixel formats, each read in the byte order its name gives (the 16-bit packed ones as
// little-endian words, their first-named channel in the high bits).
#include "textures/PixelDecode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Format.h"
#include "textures/DxtCodec.h"

namespace kw::vtf {

namespace {

using F = ImageFormat;

// As the engine (and vtf2tga) widens packed channels: 5 and 6 bits repeat their high bits in the
// low ones (31 reads 255), 4 bits are shifted alone (15 reads 240).
uint8_t Expand(uint32_t value, int bits) {
  if (bits == 4) return static_cast<uint8_t>(value << 4);
  return static_cast<uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

// Copies 4-byte pixels with the channel order of the format: order[i] is where channel i (R, G,
// B, A) sits in the stored pixel; -1 for an alpha of 255.
void Reorder4(const uint8_t* in, uint8_t* out, uint64_t count, const int (&order)[4]) {
  for (uint64_t i = 0; i < count; ++i, in += 4, out += 4) {
    for (int c = 0; c < 4; ++c) out[c] = order[c] < 0 ? 255 : in[order[c]];
  }
}

void Reorder3(const uint8_t* in, uint8_t* out, uint64_t count, const int (&order)[3],
              bool blueScreen) {
  for (uint64_t i = 0; i < count; ++i, in += 3, out += 4) {
    Put(out, in[order[0]], in[order[1]], in[order[2]], 255);
    // Pure blue marks a transparent pixel, read as transparent black.
    if (blueScreen && out[0] == 0 && out[1] == 0 && out[2] == 255) Put(out, 0, 0, 0, 0);
  }
}

void Packed16(const uint8_t* in, uint8_t* out, uint64_t count, F format) {
  for (uint64_t i = 0; i < count; ++i, in += 2, out += 4) {
    uint32_t w = Word(in);
    switch (format) {
      case F::RGB565:
        Put(out, Expand(w & 31, 5), Expand((w >> 5) & 63, 6), Expand(w >> 11, 5), 255);
        break;
      case F::BGR565:
        Put(out, Expand(w >> 11, 5), Expand((w >> 5) & 63, 6), Expand(w & 31, 5), 255);
        break;
      case F::BGRA4444:
        Put(out, Expand((w >> 8) & 15, 4), Expand((w >> 4) & 15, 4), Expand(w & 15, 4),
            Expand(w >> 12, 4));
        break;
      case F::BGRA5551:
      case F::BGRX5551:
        Put(out, Expand((w >> 10) & 31, 5), Expand((w >> 5) & 31, 5), Expand(w & 31, 5),
            format == F::BGRX5551 || (w >> 15) != 0 ? 255 : 0);
        break;
      default:
        break;
    }
  }
}

void OneOrTwo(const uint8_t* in, uint8_t* out, uint64_t count, F format) {
  for (uint64_t i = 0; i < count; ++i, out += 4) {
    switch (format) {
      case F::I8:
      case F::P8:
        Put(out, in[i], in[i], in[i], 255);
        break;
      case F::A8:
        // vtf2tga writes the alpha into every channel.
        Put(out, in[i], in[i], in[i], in[i]);
        break;
      case F::IA88:
        Put(out, in[2 * i], in[2 * i], in[2 * i], in[2 * i + 1]);
        break;
      case F::UV88:
        Put(out, in[2 * i], in[2 * i + 1], 0, 255);
        break;
      default:
        break;
    }
  }
}

float FloatAt(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

// Wide samples of the HDR formats into `out` (4 floats a pixel, in 0..1 for the unorm one).
void WideToFloat(const uint8_t* in, float* out, uint64_t count, F format) {
  for (uint64_t i = 0; i < count; ++i, out += 4) {
    switch (format) {
      case F::RGBA16161616F:
        for (int c = 0; c < 4; ++c) out[c] = HalfToFloat(Word(in + i * 8 + 2 * c));
        break;
      case F::RGBA16161616:
        for (int c = 0; c < 4; ++c) out[c] = Word(in + i * 8 + 2 * c) / 65535.0f;
        break;
      case F::R32F:
        out[0] = out[1] = out[2] = FloatAt(in + i * 4);
        out[3] = 1.0f;
        break;
      case F::RGB323232F:
        for (int c = 0; c < 3; ++c) out[c] = FloatAt(in + i * 12 + 4 * c);
        out[3] = 1.0f;
        break;
      case F::RGBA32323232F:
        for (int c = 0; c < 4; ++c) out[c] = FloatAt(in + i * 16 + 4 * c);
        break;
      default:
        break;
    }
  }
}

Status CheckData(std::span<const uint8_t> data, F format, uint32_t width, uint32_t height) {
  if (!FindFormat(format)) return Fail(ErrorKind::Refused, "unknown image format");
  if (width == 0 || height == 0) return Fail(ErrorKind::Damaged, "image has a side of 0");
  uint64_t need = ImageBytes(format, width, height, 1);
  if (data.size() < need) {
    return Fail(ErrorKind::Damaged,
                StrPrintf("%s image of %ux%u needs %llu bytes; %zu are there",
                          std::string(FormatName(format)).c_str(), width, height,
                          static_cast<unsigned long long>(need), data.size()));
  }
  return Ok();
}

Error NoImage(const VtfTexture& texture, const ImageIndex& index) {
  const VtfInfo& info = texture.info;
  return Fail(ErrorKind::Refused,
              StrPrintf("no image at mip level %u, frame %u, face %u, slice %u (the texture has "
                        "%u mip levels, %u frames, %u faces)",
                        index.mip, index.frame, index.face, index.slice, info.mipCount, info.frames,
                        info.faces));
}

}  // namespace

float HalfToFloat(uint16_t half) {
  uint32_t sign = (half >> 15) & 1u;
  uint32_t exponent = (half >> 10) & 31u;
  uint32_t mantissa = half & 1023u;
  float value;
  if (exponent == 0) {
    value = std::ldexp(static_cast<float>(mantissa), -24);
  } else if (exponent == 31) {
    value = mantissa == 0 ? INFINITY : NAN;
  } else {
    value = std::ldexp(static_cast<float>(mantissa | 1024u), static_cast<int>(exponent) - 25);
  }
  return sign ? -value : value;
}

uint8_t ToneMap(float linear) {
  if (!(linear > 0.0f)) return 0;  // NaN as well
  if (linear >= 1.0f) return 255;
  float s =
      linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
  return static_cast<uint8_t>(std::lround(s * 255.0f));
}

Result<RgbaImage> DecodeRgba8(std::span<const uint8_t> data, ImageFormat format, uint32_t width,
                              uint32_t height) {
  if (Status s = CheckData(data, format, width, height); !s) return s.failure();
  RgbaImage image;
  image.width = width;
  image.height = height;
  uint64_t count = uint64_t{width} * height;
  image.pixels.resize(count * 4);
  const uint8_t* in = data.data();
  uint8_t* out = image.pixels.data();
  switch (format) {
    case F::RGBA8888:
    case F::UVWQ8888:
    case F::UVLX8888:
      std::memcpy(out, in, count * 4);
      break;
    case F::ABGR8888:
      Reorder4(in, out, count, {3, 2, 1, 0});
      break;
    case F::ARGB8888:
      Reorder4(in, out, count, {1, 2, 3, 0});
      break;
    case F::BGRA8888:
      Reorder4(in, out, count, {2, 1, 0, 3});
      break;
    case F::BGRX8888:
      Reorder4(in, out, count, {2, 1, 0, -1});
      break;
    case F::RGB888:
    case F::RGB888_BLUESCREEN:
      Reorder3(in, out, count, {0, 1, 2}, format == F::RGB888_BLUESCREEN);
      break;
    case F::BGR888:
    case F::BGR888_BLUESCREEN:
      Reorder3(in, out, count, {2, 1, 0}, format == F::BGR888_BLUESCREEN);
      break;
    case F::RGB565:
    case F::BGR565:
    case F::BGRA4444:
    case F::BGRA5551:
    case F::BGRX5551:
      Packed16(in, out, count, format);
      break;
    case F::I8:
    case F::P8:
    case F::A8:
    case F::IA88:
    case F::UV88:
      OneOrTwo(in, out, count, format);
      break;
    default:
      if (IsBlockFormat(format)) {
        DecodeBlocks(format, data, width, height, out);
      } else {
        if (format == F::RGBA16161616) {
          // Colour is fixed point with 1.0 at 4096 (brighter is clamped), alpha a plain
          // 16-bit level, as vtf2tga reads them.
          for (uint64_t i = 0; i < count * 4; ++i) {
            uint32_t v = Word(in + 2 * i);
            out[i] = static_cast<uint8_t>(i % 4 == 3 ? v >> 8 : std::min<uint32_t>(255, v >> 4));
          }
          break;
        }
        std::vector<float> wide(count * 4);
        WideToFloat(in, wide.data(), count, format);
        for (uint64_t i = 0; i < count * 4; ++i) {
          float v = wide[i];
          out[i] = i % 4 != 3
                       ? ToneMap(v)
                       : static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
      }
      break;
  }
  return image;
}

Result<WideImage> DecodeWide(std::span<const uint8_t> data, ImageFormat format, uint32_t width,
                             uint32_t height) {
  if (Status s = CheckData(data, format, width, height); !s) return s.failure();
  const FormatInfo* info = FindFormat(format);
  if (info->samples == SampleKind::Unorm8) {
    return Fail(ErrorKind::Refused, std::string(info->name) + " holds 8-bit samples only");
  }
  WideImage image;
  image.width = width;
  image.height = height;
  image.kind = info->samples;
  uint64_t count = uint64_t{width} * height;
  if (format == F::RGBA16161616) {
    image.unorm.resize(count * 4);
    for (uint64_t i = 0; i < count * 4; ++i) image.unorm[i] = Word(data.data() + 2 * i);
  } else {
    image.real.resize(count * 4);
    WideToFloat(data.data(), image.real.data(), count, format);
  }
  return image;
}

Result<RgbaImage> DecodeImage(const VtfTexture& texture, const ImageIndex& index) {
  std::span<const uint8_t> data = ImageData(texture, index);
  if (data.empty()) return NoImage(texture, index);
  return DecodeRgba8(data, texture.info.format, MipWidth(texture.info, index.mip),
                     MipHeight(texture.info, index.mip));
}

Result<WideImage> DecodeWideImage(const VtfTexture& texture, const ImageIndex& index) {
  std::span<const uint8_t> data = ImageData(texture, index);
  if (data.empty()) return NoImage(texture, index);
  return DecodeWide(data, texture.info.format, MipWidth(texture.info, index.mip),
                    MipHeight(texture.info, index.mip));
}

Result<RgbaImage> DecodeLowRes(const VtfTexture& texture) {
  std::span<const uint8_t> data = LowResData(texture);
  if (data.empty()) return Fail(ErrorKind::NotFound, "the texture has no low-res image");
  return DecodeRgba8(data, texture.info.lowResFormat, texture.info.lowResWidth,
                     texture.info.lowResHeight);
}

}  // namespace kw::vtf
