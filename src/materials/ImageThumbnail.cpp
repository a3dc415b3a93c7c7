// FreeImage's own thumbnail-sized rescale does the shrinking of large pictures.
#include "materials/ImageThumbnail.h"

#include "materials/FreeImageSupport.h"
#include "textures/Thumbnail.h"
#include "textures/VtfReader.h"
#include "tools/WrittenFiles.h"

namespace kw {

Result<vtf::RgbaImage> ImageThumbnail(const std::string& path, uint32_t size) {
  if (HasExtensionIgnoringCase(path, ".vtf")) {
    Result<vtf::VtfTexture> texture = vtf::ReadVtfFile(path);
    if (!texture) return texture.failure();
    return vtf::MakeThumbnail(*texture, size);
  }
  image::EnsureFreeImage();
  image::Bitmap loaded = image::Load(image::FormatOfFile(path), path);
  if (!loaded) return Fail(ErrorKind::Unreadable, "Cannot read the image " + path);
  image::Bitmap small(FreeImage_MakeThumbnail(loaded.get(), static_cast<int>(size), TRUE));
  image::Bitmap rgba(small ? FreeImage_ConvertTo32Bits(small.get()) : nullptr);
  if (!rgba) return Fail(ErrorKind::Unreadable, "Cannot make a picture of " + path);
  vtf::RgbaImage out;
  out.width = FreeImage_GetWidth(rgba.get());
  out.height = FreeImage_GetHeight(rgba.get());
  out.pixels.resize(uint64_t{out.width} * out.height * 4);
  for (uint32_t y = 0; y < out.height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(rgba.get(), static_cast<int>(out.height - 1 - y));
    uint8_t* p = out.pixels.data() + uint64_t{y} * out.width * 4;
    for (uint32_t x = 0; x < out.width; ++x, line += 4, p += 4) {
      p[0] = line[FI_RGBA_RED];
      p[1] = line[FI_RGBA_GREEN];
      p[2] = line[FI_RGBA_BLUE];
      p[3] = line[FI_RGBA_ALPHA];
    }
  }
  return out;
}

}  // namespace kw
