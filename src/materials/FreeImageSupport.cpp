// FreeImage start-up, format lookup and load/save wrappers.
#include "materials/FreeImageSupport.h"

#include <mutex>

namespace kw::image {

void EnsureFreeImage() {
  static std::once_flag started;
  std::call_once(started, [] { FreeImage_Initialise(FALSE); });
}

FREE_IMAGE_FORMAT FormatOfFileName(const std::string& path) {
  EnsureFreeImage();
  return FreeImage_GetFIFFromFilename(path.c_str());
}

std::string_view FormatLogName(FREE_IMAGE_FORMAT format) {
  switch (format) {
    case FIF_BMP:
      return "BMP";
    case FIF_ICO:
      return "ICO";
    case FIF_JPEG:
      return "JPEG";
    case FIF_PNG:
      return "PNG";
    case FIF_TIFF:
      return "TIFF";
    case FIF_PSD:
      return "PSD";
    case FIF_DDS:
      return "DDS";
    case FIF_GIF:
      return "GIF";
    case FIF_TARGA:
      return "TGA";
    default:
      return {};
  }
}

Bitmap Load(FREE_IMAGE_FORMAT format, const std::string& path) {
  EnsureFreeImage();
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return nullptr;
  return Bitmap(FreeImage_Load(format, path.c_str(), 0));
}

bool Save(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const std::string& path) {
  EnsureFreeImage();
  if (!bitmap || format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format)) return false;
  return FreeImage_Save(format, bitmap, path.c_str(), 0) != FALSE;
}

}  // namespace kw::image
