// The bitmap vtex takes: 24-bit BGR, or 32-bit BGRA where there is alpha. FreeImage hands back
// whatever the file held (1- and 4-bit palettes, 16-bit 555 pixels, 16 bits per channel, float),
// and saves most of those as TGAs that vtex misreads or refuses, so every image passes through
// here before it is saved.
#pragma once

#include "materials/FreeImageSupport.h"

namespace kw::image {

// True when the image carries alpha: an alpha channel (32-bit, RGBA16, RGBAF) or a palette with
// a transparent entry.
bool HasTransparency(FIBITMAP* bitmap);

// A new 24-bit image, or 32-bit when withAlpha is set or the image has transparency. Greys
// become colour; 16 bits per channel become 8 rounded to the nearest (0xFF00 is 254, not 255).
// Null when the image is null or of a kind that cannot be converted.
Bitmap ToStandardBitmap(FIBITMAP* bitmap, bool withAlpha);

}  // namespace kw::image
