// Real image files for the tests, made and read back with FreeImage: a picture whose pixels are
// given by a function, saved in the format its file name names.
#pragma once

#include <FreeImage.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace kw::test {

struct Pixel {
  unsigned char r = 0, g = 0, b = 0, a = 255;
};

using PixelFunction = std::function<Pixel(unsigned x, unsigned y)>;

// Writes a width x height image of bpp 24 or 32 bits (24 where the format takes no alpha); false
// when FreeImage cannot save it.
inline bool WriteImage(const std::string& path, unsigned width, unsigned height, unsigned bpp,
                       const PixelFunction& pixel) {
  FIBITMAP* bitmap =
      FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp));
  if (!bitmap) return false;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      Pixel p = pixel(x, y);
      RGBQUAD quad{p.b, p.g, p.r, p.a};
      FreeImage_SetPixelColor(bitmap, x, y, &quad);
    }
  FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
  bool saved = FreeImage_Save(format, bitmap, path.c_str(), 0) != FALSE;
  if (!saved && bpp == 32) {  // JPEG and the like take no alpha
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
    saved = rgb && FreeImage_Save(format, rgb, path.c_str(), 0) != FALSE;
    if (rgb) FreeImage_Unload(rgb);
  }
  FreeImage_Unload(bitmap);
  return saved;
}

// One channel of a computed test pattern; a value past a byte is a fault of the pattern, reported
// rather than wrapped into a different picture.
inline unsigned char Channel(long long value) {
  if (value < 0 || value > 255)
    throw std::out_of_range("channel value " + std::to_string(value) + " does not fit a byte");
  return static_cast<unsigned char>(value);
}

inline Pixel Uniform(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
  return Pixel{r, g, b, a};
}

// What a test wants to know of an image file.
struct ImageFacts {
  bool loaded = false;
  unsigned width = 0;
  unsigned height = 0;
  unsigned bpp = 0;
};

class LoadedImage {
 public:
  explicit LoadedImage(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format != FIF_UNKNOWN) bitmap_ = FreeImage_Load(format, path.c_str(), 0);
  }
  ~LoadedImage() {
    if (bitmap_) FreeImage_Unload(bitmap_);
  }
  LoadedImage(const LoadedImage&) = delete;
  LoadedImage& operator=(const LoadedImage&) = delete;

  ImageFacts Facts() const {
    if (!bitmap_) return {};
    return {true, FreeImage_GetWidth(bitmap_), FreeImage_GetHeight(bitmap_),
            FreeImage_GetBPP(bitmap_)};
  }
  Pixel At(unsigned x, unsigned y) const {
    RGBQUAD quad{};
    if (bitmap_) FreeImage_GetPixelColor(bitmap_, x, y, &quad);
    return Pixel{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, quad.rgbReserved};
  }

 private:
  FIBITMAP* bitmap_ = nullptr;
};

}  // namespace kw::test
