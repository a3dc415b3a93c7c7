// The QC text that rebuilds a collision model: "$collisionjoints" for a jointed model or
// "$collisionmodel" for a prop, naming the collision SMD, with the mass, damping, inertia, joint
// limits, mass biases and collision rules of the collision file's text; the surface properties
// of solids that differ from the model's; and the blocks the compiler only copies, under
// "$collisiontext".
#pragma once

#include <string>

#include "decompiler/phy/CollisionModel.h"
#include "decompiler/phy/CollisionSmd.h"

namespace kw {

struct CollisionQcOptions {
  std::string smdName = kCollisionSmdName;
  std::string modelSurfaceProp;  // the model's "$surfaceprop"; solids that differ get their own
};

// The model compiler stores a fifth of the friction a "$jointconstrain" gives.
inline constexpr float kJointFrictionScale = 5.0f;

// "\n" line ends; every number as "%f".
std::string CollisionQcBlock(const CollisionModel& model, const CollisionQcOptions& options);

}  // namespace kw
