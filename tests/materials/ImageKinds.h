// The image kinds the material compile meets, each made with FreeImage as its file would hold it
// (1- and 4-bit palettes, 16 bits per channel, 16-bit packed TGA, palettes with transparency,
// greys, a PNG under a JPEG name, alpha sources on bases without alpha), with what the TGA made
// of it must hold: size, bit depth and a few pixels. The conversion test and the real-vtex test
// share the table.
#pragma once

#include <FreeImage.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "materials/ImageFiles.h"

namespace kw::test {

struct Probe {
  unsigned x, y;
  Pixel expected;  // alpha is checked where the TGA is 32-bit
};

struct ImageKind {
  const char* name;  // the test's name for it
  const char* file;  // the source file name, its extension as a person might have it; the names
                     // differ without their extension, since each makes <name>.tga
  std::function<FIBITMAP*(unsigned width, unsigned height)> make;
  FREE_IMAGE_FORMAT saveAs;  // the format the file really holds
  unsigned width, height;    // of the source
  const char* logFormat;     // "PNG" in "Converting x from PNG to TGA"
  bool alphaSource;          // converted with MaskImage as its alpha source
  unsigned tgaWidth, tgaHeight, tgaBpp;
  int tolerance;  // per channel: lossy sources and the bicubic stretch
  std::vector<Probe> probes;
};

// Test names show the kind's name, not its bytes.
inline void PrintTo(const ImageKind& kind, std::ostream* out) {
  *out << kind.name;
}

// The alpha source of the kinds that take one: a grey PNG of half the base's size, dark on the
// left, bright on the right.
inline constexpr unsigned char kMaskLeft = 30, kMaskRight = 220;

inline bool SaveAndFree(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& path) {
  if (!bitmap) return false;
  bool saved = FreeImage_Save(format, bitmap, path.c_str(), 0) != FALSE;
  FreeImage_Unload(bitmap);
  return saved;
}

// Every pixel of a FIT_BITMAP image of any depth from a left and a right value: a palette index
// for 1-, 4- and 8-bit images, a raw 16-bit word for packed ones, a colour for 24 and 32 bits.
inline FIBITMAP* Halves(unsigned width, unsigned height, unsigned bpp, unsigned left,
                        unsigned right) {
  // Masks matter for 16 bits only: they make the packed pixels 5-5-5.
  bool packed = bpp == 16;
  FIBITMAP* bitmap =
      FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp),
                         packed ? FI16_555_RED_MASK : 0, packed ? FI16_555_GREEN_MASK : 0,
                         packed ? FI16_555_BLUE_MASK : 0);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      unsigned value = x < width / 2 ? left : right;
      if (bpp <= 8) {
        BYTE index = static_cast<BYTE>(value);
        FreeImage_SetPixelIndex(bitmap, x, y, &index);
      } else if (bpp == 16) {
        reinterpret_cast<WORD*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)))[x] =
            static_cast<WORD>(value);
      } else {
        RGBQUAD quad{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
        FreeImage_SetPixelColor(bitmap, x, y, &quad);
      }
    }
  return bitmap;
}

inline void SetPalette(FIBITMAP* bitmap, std::initializer_list<Pixel> colours) {
  RGBQUAD* palette = FreeImage_GetPalette(bitmap);
  unsigned i = 0;
  for (const Pixel& c : colours) palette[i++] = RGBQUAD{c.b, c.g, c.r, 0};
}

// Images of 16 bits per channel (FIT_UINT16, FIT_RGB16, FIT_RGBA16) from a left and a right value.
template <class Value>
FIBITMAP* Halves16(FREE_IMAGE_TYPE type, unsigned width, unsigned height, unsigned bpp, Value left,
                   Value right) {
  FIBITMAP* bitmap = FreeImage_AllocateT(type, static_cast<int>(width), static_cast<int>(height),
                                         static_cast<int>(bpp));
  for (unsigned y = 0; y < height; ++y) {
    Value* line = reinterpret_cast<Value*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
    for (unsigned x = 0; x < width; ++x) line[x] = x < width / 2 ? left : right;
  }
  return bitmap;
}

inline FIBITMAP* WithPalette(FIBITMAP* bitmap, std::initializer_list<Pixel> colours) {
  SetPalette(bitmap, colours);
  return bitmap;
}

inline unsigned Rgb(unsigned char r, unsigned char g, unsigned char b) {
  return (static_cast<unsigned>(r) << 16) | (static_cast<unsigned>(g) << 8) | b;
}

inline const std::vector<ImageKind>& ImageKinds() {
  const Pixel green{0, 128, 0}, white{255, 255, 255}, black{0, 0, 0};
  const Pixel crimson{200, 30, 40}, mint{10, 220, 90};
  static const std::vector<ImageKind> kinds = {
      // 1-bit palette PNG of the size `convert -size 256x128 xc:green` makes: sides already
      // powers of two, so nothing but the bit depth stands between it and vtex.
      {"OneBitPalettePng",
       "p1png.png",
       [=](unsigned w, unsigned h) {
         return WithPalette(Halves(w, h, 1, 0, 1), {green, white});
       },
       FIF_PNG,
       256,
       128,
       "PNG",
       false,
       256,
       128,
       24,
       0,
       {{10, 64, green}, {240, 64, white}}},
      {"OneBitBmp",
       "p1bmp.bmp",
       [=](unsigned w, unsigned h) {
         return WithPalette(Halves(w, h, 1, 1, 0), {black, white});
       },
       FIF_BMP,
       64,
       32,
       "BMP",
       false,
       64,
       32,
       24,
       0,
       {{10, 16, white}, {54, 16, black}}},
      {"OneBitTiff",
       "p1tif.tif",
       [=](unsigned w, unsigned h) {
         return WithPalette(Halves(w, h, 1, 0, 1), {crimson, mint});
       },
       FIF_TIFF,
       64,
       32,
       "TIFF",
       false,
       64,
       32,
       24,
       0,
       {{10, 16, crimson}, {54, 16, mint}}},
      {"FourBitBmp",
       "p4bmp.bmp",
       [=](unsigned w, unsigned h) {
         return WithPalette(Halves(w, h, 4, 1, 2), {black, crimson, mint});
       },
       FIF_BMP,
       64,
       32,
       "BMP",
       false,
       64,
       32,
       24,
       0,
       {{10, 16, crimson}, {54, 16, mint}}},
      {"FourBitPng",
       "p4png.png",
       [=](unsigned w, unsigned h) {
         return WithPalette(Halves(w, h, 4, 2, 1), {black, crimson, mint});
       },
       FIF_PNG,
       48,
       20,
       "PNG",
       false,
       64,
       32,
       24,
       0,
       {{4, 10, mint}, {60, 10, crimson}}},
      // 16 bits per channel: 0xFF00 is 254 when rounded (255 when the low byte is dropped) and
      // 0x00FF is 1 (0 when dropped).
      {"SixteenBitGreyPng",
       "g16.png",
       [](unsigned w, unsigned h) { return Halves16<WORD>(FIT_UINT16, w, h, 16, 0xFF00, 0x00FF); },
       FIF_PNG,
       48,
       20,
       "PNG",
       false,
       64,
       32,
       24,
       0,
       {{4, 10, {254, 254, 254}}, {60, 10, {1, 1, 1}}}},
      {"FortyEightBitPng",
       "c48.png",
       [](unsigned w, unsigned h) {
         return Halves16<FIRGB16>(FIT_RGB16, w, h, 48, FIRGB16{0xFF00, 0x8080, 0x00FF},
                                  FIRGB16{0xFFFF, 0x0000, 0x7F80});
       },
       FIF_PNG,
       64,
       32,
       "PNG",
       false,
       64,
       32,
       24,
       0,
       {{10, 16, {254, 128, 1}}, {54, 16, {255, 0, 127}}}},
      {"SixtyFourBitPng",
       "c64.png",
       [](unsigned w, unsigned h) {
         return Halves16<FIRGBA16>(FIT_RGBA16, w, h, 64, FIRGBA16{0xFF00, 0x8080, 0x00FF, 0xFF00},
                                   FIRGBA16{0xFFFF, 0x0000, 0x7F80, 0x00FF});
       },
       FIF_PNG,
       64,
       32,
       "PNG",
       false,
       64,
       32,
       32,
       0,
       {{10, 16, {254, 128, 1, 254}}, {54, 16, {255, 0, 127, 1}}}},
      // 5-5-5: 16 of 31 is 132 rounded (131 rounded down), 8 of 31 is 66.
      {"SixteenBitTga",
       "t16.tga",
       [](unsigned w, unsigned h) {
         return Halves(w, h, 16, (16u << 10) | (31u << 5), (8u << 5) | 31u);
       },
       FIF_TARGA,
       64,
       32,
       "TGA",
       false,
       64,
       32,
       24,
       0,
       {{10, 16, {132, 255, 0}}, {54, 16, {0, 66, 255}}}},
      // A palette with a transparent and a half-transparent entry: the colours keep their place
      // in the palette and the transparency becomes alpha.
      {"PalettePngWithTransparency",
       "p8tpng.png",
       [](unsigned w, unsigned h) {
         FIBITMAP* b = Halves(w, h, 8, 0, 1);
         SetPalette(b, {{255, 0, 0}, {0, 0, 255}});
         BYTE table[2] = {255, 100};
         FreeImage_SetTransparencyTable(b, table, 2);
         return b;
       },
       FIF_PNG,
       64,
       32,
       "PNG",
       false,
       64,
       32,
       32,
       0,
       {{10, 16, {255, 0, 0, 255}}, {54, 16, {0, 0, 255, 100}}}},
      {"GifWithTransparentEntry",
       "p8tgif.gif",
       [](unsigned w, unsigned h) {
         FIBITMAP* b = Halves(w, h, 8, 0, 1);
         SetPalette(b, {{255, 0, 0}, {0, 0, 255}});
         FreeImage_SetTransparentIndex(b, 1);
         return b;
       },
       FIF_GIF,
       64,
       32,
       "GIF",
       false,
       64,
       32,
       32,
       0,
       {{10, 16, {255, 0, 0, 255}}, {54, 16, {0, 0, 255, 0}}}},
      // Greys are expanded to colour.
      {"GreyJpeg",
       "grey.jpg",
       [](unsigned w, unsigned h) {
         FIBITMAP* rgb = Halves(w, h, 24, Rgb(40, 40, 40), Rgb(200, 200, 200));
         FIBITMAP* grey = FreeImage_ConvertToGreyscale(rgb);
         FreeImage_Unload(rgb);
         return grey;
       },
       FIF_JPEG,
       64,
       32,
       "JPEG",
       false,
       64,
       32,
       24,
       3,
       {{10, 16, {40, 40, 40}}, {54, 16, {200, 200, 200}}}},
      // The content decides the kind: a PNG under a JPEG name.
      {"PngNamedJpg",
       "photo.jpg",
       [](unsigned w, unsigned h) { return Halves(w, h, 24, Rgb(1, 2, 3), Rgb(250, 128, 7)); },
       FIF_PNG,
       300,
       200,
       "PNG",
       false,
       512,
       256,
       24,
       0,
       {{20, 128, {1, 2, 3}}, {490, 128, {250, 128, 7}}}},
      {"ThirtyTwoBitPng",
       "c32.png",
       [](unsigned w, unsigned h) {
         return Halves(w, h, 32, Rgb(90, 60, 30) | (64u << 24), Rgb(30, 60, 90) | (255u << 24));
       },
       FIF_PNG,
       64,
       32,
       "PNG",
       false,
       64,
       32,
       32,
       0,
       {{10, 16, {90, 60, 30, 64}}, {54, 16, {30, 60, 90, 255}}}},
      // An alpha source makes the TGA 32-bit whatever its base held.
      {"JpegBaseWithAlphaSource",
       "base.jpg",
       [](unsigned w, unsigned h) {
         return Halves(w, h, 24, Rgb(200, 100, 50), Rgb(200, 100, 50));
       },
       FIF_JPEG,
       64,
       32,
       "JPEG",
       true,
       64,
       32,
       32,
       3,
       {{10, 16, {200, 100, 50, kMaskLeft}}, {54, 16, {200, 100, 50, kMaskRight}}}},
      {"GreyPngBaseWithAlphaSource",
       "greybase.png",
       [](unsigned w, unsigned h) {
         FIBITMAP* rgb = Halves(w, h, 24, Rgb(70, 70, 70), Rgb(70, 70, 70));
         FIBITMAP* grey = FreeImage_ConvertToGreyscale(rgb);
         FreeImage_Unload(rgb);
         return grey;
       },
       FIF_PNG,
       64,
       32,
       "PNG",
       true,
       64,
       32,
       32,
       0,
       {{10, 16, {70, 70, 70, kMaskLeft}}, {54, 16, {70, 70, 70, kMaskRight}}}},
  };
  return kinds;
}

// Writes the kind's source file; false when FreeImage could not.
inline bool MakeSource(const ImageKind& kind, const std::string& path) {
  return SaveAndFree(kind.make(kind.width, kind.height), kind.saveAs, path);
}

// The alpha source for a base of the given size.
inline bool MakeMask(const std::string& path, unsigned baseWidth, unsigned baseHeight) {
  FIBITMAP* rgb = Halves(baseWidth / 2, baseHeight / 2, 24, Rgb(kMaskLeft, kMaskLeft, kMaskLeft),
                         Rgb(kMaskRight, kMaskRight, kMaskRight));
  FIBITMAP* grey = FreeImage_ConvertToGreyscale(rgb);
  FreeImage_Unload(rgb);
  return SaveAndFree(grey, FIF_PNG, path);
}

}  // namespace kw::test
