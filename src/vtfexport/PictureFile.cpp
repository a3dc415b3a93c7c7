// FreeImage keeps rows bottom-up and, on little-endian machines, 8-bit pixels as B, G, R, A.
#include "vtfexport/PictureFile.h"

#include <cstring>

#include "materials/FreeImageSupport.h"
#include "tools/WrittenFiles.h"
#include "vtfexport/PfmFile.h"
#include "vtfexport/PngFile.h"

namespace kw {

namespace {

using image::Bitmap;

Bitmap EightBit(const vtf::RgbaImage& rgba, bool alpha) {
  const int bpp = alpha ? 32 : 24;
  const unsigned step = alpha ? 4 : 3;
  Bitmap bitmap(FreeImage_Allocate(static_cast<int>(rgba.width), static_cast<int>(rgba.height), bpp,
                                   FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  if (!bitmap) return nullptr;
  for (uint32_t y = 0; y < rgba.height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(rgba.height - 1 - y));
    const uint8_t* in = rgba.pixels.data() + uint64_t{y} * rgba.width * 4;
    for (uint32_t x = 0; x < rgba.width; ++x, in += 4, line += step) {
      line[FI_RGBA_RED] = in[0];
      line[FI_RGBA_GREEN] = in[1];
      line[FI_RGBA_BLUE] = in[2];
      if (alpha) line[FI_RGBA_ALPHA] = in[3];
    }
  }
  return bitmap;
}

template <class Sample>
Bitmap Wide(FREE_IMAGE_TYPE type, const std::vector<Sample>& samples, uint32_t width,
            uint32_t height) {
  Bitmap bitmap(FreeImage_AllocateT(type, static_cast<int>(width), static_cast<int>(height)));
  if (!bitmap) return nullptr;
  for (uint32_t y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
    std::memcpy(line, samples.data() + uint64_t{y} * width * 4,
                uint64_t{width} * 4 * sizeof(Sample));
  }
  return bitmap;
}

// The wide bitmap in the type the format takes (float RGB for PFM and HDR), or nothing.
Bitmap WideFor(FREE_IMAGE_FORMAT format, const vtf::WideImage& wide) {
  if (wide.kind == vtf::SampleKind::Unorm16) {
    if (!FreeImage_FIFSupportsExportType(format, FIT_RGBA16)) return nullptr;
    return Wide(FIT_RGBA16, wide.unorm, wide.width, wide.height);
  }
  if (FreeImage_FIFSupportsExportType(format, FIT_RGBAF)) {
    return Wide(FIT_RGBAF, wide.real, wide.width, wide.height);
  }
  if (!FreeImage_FIFSupportsExportType(format, FIT_RGBF)) return nullptr;
  Bitmap rgbaf = Wide(FIT_RGBAF, wide.real, wide.width, wide.height);
  return rgbaf ? Bitmap(FreeImage_ConvertToRGBF(rgbaf.get())) : nullptr;
}

}  // namespace

Status WritePicture(const PictureData& picture, const std::string& path) {
  if (picture.wide && HasExtensionIgnoringCase(path, ".pfm")) return WritePfm(*picture.wide, path);
  if (!picture.wide && HasExtensionIgnoringCase(path, ".png")) {
    return WritePng(*picture.rgba, picture.alpha, path);
  }
  image::EnsureFreeImage();
  FREE_IMAGE_FORMAT format = image::FormatOfFileName(path);
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format)) {
    return Fail(ErrorKind::Refused,
                "No image format to write " + path + ": name it .tga, .png or another kind");
  }
  Bitmap bitmap = picture.wide ? WideFor(format, *picture.wide) : nullptr;
  if (!bitmap) {
    bool alpha = picture.alpha && FreeImage_FIFSupportsExportBPP(format, 32);
    bitmap = EightBit(*picture.rgba, alpha);
    if (bitmap && !FreeImage_FIFSupportsExportBPP(format, alpha ? 32 : 24)) {
      bitmap.reset(FreeImage_ConvertTo8Bits(bitmap.get()));  // GIF and the like
    }
  }
  if (!bitmap) return Fail(ErrorKind::Io, "Out of memory for the picture of " + path);
  // 16-bit PNGs: zlib's fastest level writes them about twice as fast as its default.
  int options = format == FIF_PNG ? PNG_Z_BEST_SPEED : 0;
  if (FreeImage_Save(format, bitmap.get(), path.c_str(), options) == FALSE) {
    std::string why = image::TakeFreeImageMessage();
    return Fail(ErrorKind::Io, "Unable to write " + path + (why.empty() ? "" : ": " + why));
  }
  return Ok();
}

}  // namespace kw
