// Test animations whose frames all differ: value streams on every other bone, different for
// each seed, so that any frame written twice, left out or swapped shows in the files; and the
// chain of bones they stream on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/modelwriter/ModelWriter.h"

namespace kw::test {

// Bones "b0", "b1", ... each the child of the one before.
inline std::vector<MdlBone> ChainOfBones(int count) {
  std::vector<MdlBone> bones;
  for (int b = 0; b < count; ++b) {
    MdlBone bone;
    bone.name = "b" + std::to_string(b);
    bone.parent = b - 1;
    bone.position = {static_cast<float>(b), 0, 1};
    bones.push_back(bone);
  }
  return bones;
}

inline MdlAnimation StreamedAnimation(const char* name, int frames, int seed, int bones,
                                      int flags = 0) {
  MdlAnimation anim;
  anim.name = name;
  anim.frameCount = frames;
  anim.flags = flags;
  for (int b = 0; b < bones; b += 2) {
    MdlBoneAnim r;
    r.bone = static_cast<uint8_t>(b);
    std::vector<int16_t> values;
    for (int f = 0; f < frames; ++f)
      values.push_back(static_cast<int16_t>((f * 37 + b * 11 + seed * 101) % 2000 - 1000));
    if (frames > 0) {
      r.rotationStreams = MdlAxisStreams{StreamOf(values), std::nullopt, StreamOf(values)};
      r.positionStreams = MdlAxisStreams{std::nullopt, StreamOf(values), std::nullopt};
    }
    anim.data.bones.push_back(r);
  }
  return anim;
}

}  // namespace kw::test
