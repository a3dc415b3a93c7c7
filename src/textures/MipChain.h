// The mip levels below an image: each half the size of the one above (a side of 1 stays 1), made
// by a box filter over 2x2 pixels. Colour is filtered in linear light (the 2.2 power the engine's
// textures are made for), alpha as it is; a normal map's vectors are averaged and made unit
// length again.
#pragma once

#include <cstdint>
#include <vector>

#include "textures/Images.h"

namespace kw::vtf {

enum class MipKind { Colour, Linear, Normal };

// levels[0] is the image itself; as many levels as `count` (at most down to 1x1).
std::vector<RgbaImage> MipChain(const RgbaImage& top, uint32_t count, MipKind kind);

// A normal map's pixels made unit vectors (each channel read as 2 * level / 255 - 1), as vtex
// does to the top level of a texture marked "normal"; a zero vector stays as it is.
void NormalizeNormals(RgbaImage& image);

// How many levels an image of these sides has, down to 1x1.
uint32_t FullMipCount(uint32_t width, uint32_t height);

}  // namespace kw::vtf
