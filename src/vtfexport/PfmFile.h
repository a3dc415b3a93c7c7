// The portable float map as vtf2tga writes it for HDR textures: "PF", the size, a scale of -1
// (little-endian), then RGB floats with the bottom row first. FreeImage keeps the rows the other
// way up, so this small format is written here.
#pragma once

#include <string>

#include "common/Result.h"
#include "textures/Images.h"

namespace kw {

Status WritePfm(const vtf::WideImage& image, const std::string& path);

}  // namespace kw
