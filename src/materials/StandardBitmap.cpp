// Conversion of any FreeImage bitmap to 24-bit BGR or 32-bit BGRA.
#include "materials/StandardBitmap.h"

#include <cstdint>

namespace kw::image {
namespace {

// n-bit value to 8 bits, rounded to the nearest: (v * 255 + max / 2) / max.
constexpr uint8_t Scale(uint32_t value, uint32_t max) {
  return static_cast<uint8_t>((value * 255u + max / 2u) / max);
}
static_assert(Scale(0xFF00, 0xFFFF) == 254 && Scale(0x00FF, 0xFFFF) == 1);
static_assert(Scale(16, 31) == 132 && Scale(31, 31) == 255);

struct Rgba8 {
  uint8_t r, g, b, a;
};

// A new 24- or 32-bit image whose pixels read() makes from the source's scan lines.
template <class ReadPixel>
Bitmap Repack(FIBITMAP* source, bool withAlpha, ReadPixel read) {
  unsigned width = FreeImage_GetWidth(source);
  unsigned height = FreeImage_GetHeight(source);
  unsigned bytes = withAlpha ? 4 : 3;
  Bitmap out(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height),
                                static_cast<int>(bytes * 8)));
  if (!out) return out;
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* in = FreeImage_GetScanLine(source, static_cast<int>(y));
    BYTE* line = FreeImage_GetScanLine(out.get(), static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x, line += bytes) {
      Rgba8 p = read(in, x);
      line[FI_RGBA_RED] = p.r;
      line[FI_RGBA_GREEN] = p.g;
      line[FI_RGBA_BLUE] = p.b;
      if (withAlpha) line[FI_RGBA_ALPHA] = p.a;
    }
  }
  return out;
}

// FreeImage's own conversion of 16 bits per channel keeps the high byte, which rounds down.
uint8_t From16(uint32_t value) {
  return Scale(value, 0xFFFF);
}

Bitmap FromSixteenBitsPerChannel(FIBITMAP* source, bool withAlpha) {
  switch (FreeImage_GetImageType(source)) {
    case FIT_UINT16:
      return Repack(source, withAlpha, [](const BYTE* line, unsigned x) {
        uint8_t v = From16(reinterpret_cast<const WORD*>(line)[x]);
        return Rgba8{v, v, v, 0xFF};
      });
    case FIT_RGB16:
      return Repack(source, withAlpha, [](const BYTE* line, unsigned x) {
        const FIRGB16& p = reinterpret_cast<const FIRGB16*>(line)[x];
        return Rgba8{From16(p.red), From16(p.green), From16(p.blue), 0xFF};
      });
    default:  // FIT_RGBA16
      return Repack(source, withAlpha, [](const BYTE* line, unsigned x) {
        const FIRGBA16& p = reinterpret_cast<const FIRGBA16*>(line)[x];
        return Rgba8{From16(p.red), From16(p.green), From16(p.blue), From16(p.alpha)};
      });
  }
}

// 16-bit packed pixels, 5-5-5 or 5-6-5, each field scaled to 8 bits with rounding (FreeImage's
// own conversion rounds down: 16 of 31 would become 131 instead of 132).
Bitmap FromPacked16(FIBITMAP* source, bool withAlpha) {
  if (FreeImage_GetGreenMask(source) == FI16_565_GREEN_MASK)
    return Repack(source, withAlpha, [](const BYTE* line, unsigned x) {
      uint32_t v = reinterpret_cast<const WORD*>(line)[x];
      return Rgba8{Scale((v >> 11) & 0x1F, 31), Scale((v >> 5) & 0x3F, 63), Scale(v & 0x1F, 31),
                   0xFF};
    });
  return Repack(source, withAlpha, [](const BYTE* line, unsigned x) {
    uint32_t v = reinterpret_cast<const WORD*>(line)[x];
    return Rgba8{Scale((v >> 10) & 0x1F, 31), Scale((v >> 5) & 0x1F, 31), Scale(v & 0x1F, 31),
                 0xFF};
  });
}

bool PaletteHasTransparentEntry(FIBITMAP* bitmap) {
  if (!FreeImage_IsTransparent(bitmap)) return false;
  const BYTE* table = FreeImage_GetTransparencyTable(bitmap);
  unsigned count = FreeImage_GetTransparencyCount(bitmap);
  for (unsigned i = 0; table && i < count; ++i)
    if (table[i] != 0xFF) return true;
  return false;
}

Bitmap FromOtherKinds(FIBITMAP* source, bool withAlpha) {
  // Float and integer images without a channel layout vtex knows: FreeImage's own conversions
  // (clamped to 0..1 for float colour, scaled to the value range for one-channel data).
  FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
  if (type == FIT_RGBF || type == FIT_RGBAF)
    return Bitmap(withAlpha ? FreeImage_ConvertTo32Bits(source)
                            : FreeImage_ConvertTo24Bits(source));
  Bitmap standard(FreeImage_ConvertToStandardType(source, TRUE));
  if (!standard) return standard;
  return Bitmap(withAlpha ? FreeImage_ConvertTo32Bits(standard.get())
                          : FreeImage_ConvertTo24Bits(standard.get()));
}

}  // namespace

bool HasTransparency(FIBITMAP* bitmap) {
  if (!bitmap) return false;
  switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
      if (FreeImage_GetBPP(bitmap) == 32) return true;
      return FreeImage_GetBPP(bitmap) <= 8 && PaletteHasTransparentEntry(bitmap);
    case FIT_RGBA16:
    case FIT_RGBAF:
      return true;
    default:
      return false;
  }
}

Bitmap ToStandardBitmap(FIBITMAP* bitmap, bool withAlpha) {
  if (!bitmap || !FreeImage_HasPixels(bitmap)) return nullptr;
  bool alpha = withAlpha || HasTransparency(bitmap);
  switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
      if (FreeImage_GetBPP(bitmap) == 16) return FromPacked16(bitmap, alpha);
      return Bitmap(alpha ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap));
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16:
      return FromSixteenBitsPerChannel(bitmap, alpha);
    default:
      return FromOtherKinds(bitmap, alpha);
  }
}

}  // namespace kw::image
