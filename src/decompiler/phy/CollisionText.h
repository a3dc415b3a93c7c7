// Sorts the key-value tree of a collision file into the blocks the model compiler writes:
// "solid", "ragdollconstraint", "collisionrules" and "editparams"; other blocks are kept whole.
#pragma once

#include <vector>

#include "common/Result.h"
#include "decompiler/phy/CollisionModel.h"

namespace kw {

// Keys are matched without regard to letter case. Refuses a number that does not read as one
// and a solid number (constraint ends, collision pairs, solid indices) outside 0..solidCount-1,
// naming the block.
Result<CollisionText> ReadCollisionText(const std::vector<KeyValueNode>& nodes, int solidCount);

}  // namespace kw
