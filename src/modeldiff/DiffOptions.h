// The tolerances of a model diff and whether what the compiler recomputes counts.
#pragma once

namespace kw {

struct DiffOptions {
  float position = 0.05f;  // units: bone, vertex, attachment and box positions
  float degrees = 0.2f;    // rotations, normals
  float texCoord = 0.001f;
  float weight = 0.01f;
  // Bone weights below this the compiler folds into the vertex's other bones.
  float foldedWeight = 0.05f;
  // A collision hull whose volume changed by less than this share was rebuilt by the compiler.
  float hullVolumeShare = 0.07f;
  // Counts what the compiler recomputes (and, with designedShift, the designed shift) as
  // differences.
  bool strict = false;
  // B is A decompiled without exact frames and compiled again: each animation holds its frame 0
  // twice, so it is one frame longer with frame k at k + 1 (and the cycles of its IK rules,
  // layers and movement pieces moved with its poses, its events at the same frame numbers), and
  // each texture v was written as 0 - v, which the compiler reads as 1 - v, so v comes back
  // + 1. These are reported apart, as the designed one-frame shift; nothing else is allowed.
  bool designedShift = false;
};

}  // namespace kw
