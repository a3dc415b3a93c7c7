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
  // Counts what the compiler recomputes as differences.
  bool strict = false;
};

}  // namespace kw
