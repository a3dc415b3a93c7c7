// BMP files whose header is the 108-byte V4 or the 124-byte V5 form (ImageMagick's default) are
// refused by FreeImage's reader ("Invalid file format"). Their first 40 bytes are the classic
// header all readers know, with the colour masks after them; the rest (colour space, gamma,
// profile) changes no pixel of an sRGB image. Such a file is rewritten in memory with the
// classic header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw::image {

// The same BMP with a 40-byte header, or nothing when the file has another header (or is too
// short to be a BMP). 32-bit pixels with the usual masks (alpha in the top byte) keep their
// alpha; other bit-field masks go after the header as a 40-byte-header BMP holds them.
std::optional<std::string> WithClassicBmpHeader(std::string_view bytes);

}  // namespace kw::image
