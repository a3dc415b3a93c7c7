// Whether an image file holds all the pixel data its header promises. FreeImage's TGA, PSD and
// BMP readers take a file cut short as it is and hand back a picture whose missing part is
// whatever memory held (an 18-byte TGA header alone made a whole TGA of it), and its JPEG reader
// only warns ("Premature end of JPEG file"): such files are refused before they are decoded. A
// GIF is also refused when an image of it reaches past its logical screen, which FreeImage's
// reader would write past its picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw::image {

// The image kinds checked here; any other passes.
enum class CheckedKind { Tga, Jpeg, Psd, Bmp, Gif, Other };

// Why the bytes, taken as an image of the kind, end before its pixel data does; nothing when
// they hold it all (or the kind is not checked). The header itself being damaged is the
// reader's to say.
std::optional<std::string> MissingPixelData(CheckedKind kind, std::string_view bytes);

}  // namespace kw::image
