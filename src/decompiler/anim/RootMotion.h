// The motion the compiler took out of an animation's root bones ("LX", "LY", ... on the
// animation): kept as movement records, put back into the frames here so that the same options
// extract the same movement again when the animation is compiled.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "decompiler/anim/Pose.h"
#include "decompiler/format/RigRecords.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

struct RootMotion {
  std::vector<MovementRecord> pieces;  // in frame order, positions and angles cumulative
  bool empty() const { return pieces.empty(); }
};

// The animation's movement records (none when its table cannot be read: the QC writer reports
// that table when it writes the options).
RootMotion LoadRootMotion(const LoadedModel& model, const Rec<AnimationRecord>& anim);

// Adds the motion of `frame` to every root bone of the pose: the movement's position from the
// end of the piece before, along the piece at the speeds it starts and ends with, and its turn
// (degrees about z) evenly. A negative frame carries the first piece on backwards. origin: the
// frame the motion is counted from (its place and turn taken out), 0 for the motion's own start.
void AddRootMotion(const RootMotion& motion, int frame, std::span<const BoneRecord> bones,
                   Pose& pose, int origin = 0);

// " walkframe <end> LX LY ..." for each piece; "" for none. lead: the time blocks the animation
// file holds before frame 1 beyond one (1 without exact frames, where frame k is at k + 1), so
// that each piece ends on its own pose.
std::string MotionOptions(const RootMotion& motion, int lead = 0);

}  // namespace kw
