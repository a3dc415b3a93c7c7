// A small picture of a texture: its first frame and face, from the smallest mip level that is
// still at least as large as asked, scaled by a box filter to fit a square of `size` pixels.
#pragma once

#include <cstdint>

#include "common/Result.h"
#include "textures/Images.h"
#include "textures/VtfTexture.h"

namespace kw::vtf {

Result<RgbaImage> MakeThumbnail(const VtfTexture& texture, uint32_t size);

// The image scaled by a box filter so that its larger side is `size` (never larger than it is).
RgbaImage FitInside(const RgbaImage& image, uint32_t size);

}  // namespace kw::vtf
