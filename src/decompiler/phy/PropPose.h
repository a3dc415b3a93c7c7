// The compiler builds a prop's one solid from the collision SMD's points carried from the SMD's
// rest pose to the pose of the first animation's first frame, then turned into prop space. A
// model whose first frame holds its root bone elsewhere (a weapon posed in a hand) has its
// stored points taken back through that frame, so that the same compile stores them again.
#pragma once

#include <optional>
#include <vector>

#include "decompiler/DecompileContext.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/phy/CollisionSkeleton.h"

namespace kw {

// The transform from a stored point turned back out of prop space to the SMD's point: the root's
// rest transform times the inverse of its first frame as the decompile writes it. None when that
// frame is the rest pose (nothing to undo), is a delta, or cannot be read.
std::optional<Matrix3x4> PropPoseCorrection(const DecompileContext& context,
                                            const std::vector<CollisionBone>& bones);

// The inverse of a rotation and translation.
Matrix3x4 InverseRigidTransform(const Matrix3x4& m);

}  // namespace kw
