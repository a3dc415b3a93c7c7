// The collision SMD: the model's skeleton and the triangles of every hull, each hull's corners
// on the bone its solid belongs to, placed so that the model compiler builds the same hulls
// again from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decompiler/phy/CollisionModel.h"
#include "decompiler/phy/CollisionSkeleton.h"

namespace kw {

inline constexpr const char* kCollisionSmdName = "hollowcast_physics.smd";
inline constexpr const char* kCollisionMaterial = "phy";

struct CollisionSmd {
  std::string text;                // "\n" line ends
  std::vector<std::string> notes;  // solids whose bone the skeleton does not hold, and so on
};

// A jointed solid's points are taken from its bone's space into model space through the bone's
// rest transform; a prop's points are turned back from the compiler's prop space, which lies a
// quarter turn about z from model space. A solid whose bone is not found is written on bone 0
// as it is stored, with a note.
// `propPose`, for a prop, takes each point turned back onward (see PropPoseCorrection).
CollisionSmd BuildCollisionSmd(const CollisionModel& model, const std::vector<CollisionBone>& bones,
                               const std::optional<Matrix3x4>& propPose = std::nullopt);

// The file the SMD is best written to: the compiler names a prop's one solid after the file it
// was built from, so a prop whose solid has a name that makes a plain file name gets that file
// ("<name>.smd"); every other model gets kCollisionSmdName.
std::string CollisionSmdFileFor(const CollisionModel& model);

}  // namespace kw
