// The skeleton the collision SMD carries: the model's bones with their rest pose, and the bone
// transforms that take a jointed solid's points from its bone's space into model space.
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"
#include "decompiler/math/Math3d.h"

namespace kw {

struct LoadedModel;

struct CollisionBone {
  std::string name;
  int parent = -1;
  Vector3 position;
  EulerRadians rotation;
};

// The model's bones in order, from its bone table.
Result<std::vector<CollisionBone>> CollisionSkeletonOf(const LoadedModel& model);

// Each bone's rest transform in model space, built from the same positions and angles the SMD's
// skeleton gives, so that the compiler, undoing it with those numbers, gets the bone's space
// back. A parent that does not come before its bone is taken as none (a file cannot make a loop).
std::vector<Matrix3x4> BoneToModelTransforms(const std::vector<CollisionBone>& bones);

// The bone a solid's points belong to: the bone of the solid's name (letter case forgiven),
// else the bone the hulls are marked with, else -1.
int FindSolidBone(const std::vector<CollisionBone>& bones, const std::string& solidName,
                  int clientData);

}  // namespace kw
