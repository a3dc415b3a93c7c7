// A small picture of an image the material list holds: any kind FreeImage reads, or a compiled
// .vtf, fitted into a square of `size` pixels (8-bit RGBA, top row first).
#pragma once

#include <cstdint>
#include <string>

#include "common/Result.h"
#include "textures/Images.h"

namespace kw {

Result<vtf::RgbaImage> ImageThumbnail(const std::string& path, uint32_t size);

}  // namespace kw
