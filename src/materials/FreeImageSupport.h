// The small layer over FreeImage's C API that the conversions share: an owning bitmap handle, the
// library's start-up, the format of a file and the short name the logs use for it.
#pragma once

#include <FreeImage.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace kw::image {

struct BitmapDeleter {
  void operator()(FIBITMAP* bitmap) const {
    if (bitmap) FreeImage_Unload(bitmap);
  }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Starts the library once per process (the static library needs it; for the shared one it is a
// harmless second reference) and routes its messages to TakeFreeImageMessage.
void EnsureFreeImage();

// The format FreeImage's own rule picks from the file name (FIF_UNKNOWN when none).
FREE_IMAGE_FORMAT FormatOfFileName(const std::string& path);

// The format the file's content shows (FreeImage's own detection), else the one its name names:
// a PNG saved as "wood.jpg" is read as the PNG it is. Anything but a regular file is named by its
// name alone, never opened.
FREE_IMAGE_FORMAT FormatOfFile(const std::string& path);

// "BMP", "ICO", "JPEG", "PNG", "TIFF", "PSD", "DDS", "GIF", "TGA"; empty for any other format.
std::string_view FormatLogName(FREE_IMAGE_FORMAT format);

// False for a TGA whose header FreeImage must not be given: its TGA reader trusts the colour map
// fields, and an 18-byte file with a colour map of entries of 0 bits makes it allocate a negative
// size and crash. A colour map type other than 0 or 1, a map of entries other than 15, 16, 24 or
// 32 bits, or an image type or pixel depth a TGA cannot have is refused.
bool TgaHeaderIsSafe(const std::string& path);

// FreeImage_Load with its flags, except that a BMP with a V4 or V5 header is read through its
// classic-header form (BmpInfoHeader.h).
Bitmap LoadWithFlags(FREE_IMAGE_FORMAT format, const std::string& path, int flags);

// Refuses (nullptr) a TGA whose header is not safe, see above.
Bitmap Load(FREE_IMAGE_FORMAT format, const std::string& path);

// Saves with default options into an open file (a ReplacingFile's temporary: no picture is written
// under its own name until it is whole); false when the image is null or the save fails.
bool SaveToFile(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, std::FILE* file);

// The last message FreeImage gave on this thread ("Unsupported BMP format", ...), then empty:
// the reason a load failed, for the log.
std::string TakeFreeImageMessage();

}  // namespace kw::image
