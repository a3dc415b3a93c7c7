// The block formats (DXT1/3/5, ATI1N, ATI2N) through Debian's libsquish: decoding to RGBA, and
// encoding RGBA for the writer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "textures/VtfFormats.h"

namespace kw::vtf {

bool IsBlockFormat(ImageFormat format);
// Decodes width x height pixels of blocks into rgba (4 bytes a pixel, width*height*4 bytes);
// `blocks` holds ImageBytes(format, width, height, 1) bytes.
void DecodeBlocks(ImageFormat format, std::span<const uint8_t> blocks, uint32_t width,
                  uint32_t height, uint8_t* rgba);
// Encodes RGBA pixels into the blocks of DXT1, DXT3 or DXT5 (squish's cluster fit; its range
// fit when `fast`). DXT1 takes the alpha as one bit when `oneBitAlpha`.
std::vector<uint8_t> EncodeBlocks(ImageFormat format, const uint8_t* rgba, uint32_t width,
                                  uint32_t height, bool oneBitAlpha, bool fast);

}  // namespace kw::vtf
