// Reads a collision file (.phy) image: the header, the convex hulls of every solid and the
// key-value text. Every count and offset is checked against the image before it is used; a
// damaged file is refused whole, with a message naming what is out of place.
#pragma once

#include <cstdint>
#include <span>

#include "common/Result.h"
#include "decompiler/phy/CollisionModel.h"

namespace kw {

// The engine keeps collision models in metres; the model and its QC use inches.
inline constexpr float kInchesPerMetre = 1.0f / 0.0254f;

Result<CollisionModel> LoadCollisionModel(std::span<const uint8_t> image);

}  // namespace kw
