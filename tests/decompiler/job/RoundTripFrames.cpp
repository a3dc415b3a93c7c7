// The per-frame comparison of the round trip: every animation of the original, decoded frame by
// frame, against the rebuilt animation of the same name, bone by bone (matched by name).
#include "decompiler/anim/Pose.h"
#include "decompiler/job/RoundTripCompare.h"
#include "decompiler/job/RoundTripSupport.h"

namespace kw::test::roundtrip {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// factor 2: a dot of 0.7071 gives 45 degrees, so 90. fabs is needed because q and -q are the same
// rotation, and min because rounding can lift the dot just above 1, where acos gives nan.
float AngleDegrees(const Quaternion& p, const Quaternion& q) {
  float dot = std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
  return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

}  // namespace

// Walks the animations of the original; one without frames is skipped, and one found only in the
// rebuilt model is not reported.
std::string AnimationFrames(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  std::map<std::string, int> rebuiltAnims;
  auto animsB = All(b.Animations());
  for (size_t i = 0; i < animsB.size(); ++i)
    rebuiltAnims[std::string(b.AnimationName(animsB[i]))] = static_cast<int>(i);
  std::map<std::string, int> bonesB = BoneIndex(b);
  auto animsA = All(a.Animations());
  for (size_t i = 0; i < animsA.size(); ++i) {
    std::string name(a.AnimationName(animsA[i]));
    if (animsA[i]->frameCount == 0) continue;
    auto found = rebuiltAnims.find(name);
    if (found == rebuiltAnims.end()) {
      d.Add("no animation " + name);
      continue;
    }
    const int frames = animsA[i]->frameCount;
    const int framesB = animsB[static_cast<size_t>(found->second)]->frameCount;
    if (frames != framesB) {
      d.Add(name + " " + std::to_string(framesB) + " frames for " + std::to_string(frames));
      // Frames are compared by number, which needs equal lengths, so a different count ends the
      // checks for this animation.
      continue;
    }
    float worstPos = 0, worstDeg = 0;
    std::string worstBone;
    Pose pa, pb;
    for (int f = 0; f < frames; ++f) {
      if (!DecodeAnimationPose(a, static_cast<int>(i), f, pa) ||
          !DecodeAnimationPose(b, found->second, f, pb))
        continue;
      for (int k = 0; k < a.Header().boneCount; ++k) {
        auto bone = bonesB.find(std::string(a.BoneName(k)));
        if (bone == bonesB.end()) continue;
        const Vector3 &x = pa.positions[static_cast<size_t>(k)],
                      &y = pb.positions[static_cast<size_t>(bone->second)];
        // Takes the largest offset along one axis, not the distance: offsets of 0.03, 0.04 and 0
        // give 0.04.
        float pos = std::max({std::fabs(x.x - y.x), std::fabs(x.y - y.y), std::fabs(x.z - y.z)});
        float deg = AngleDegrees(pa.rotations[static_cast<size_t>(k)],
                                 pb.rotations[static_cast<size_t>(bone->second)]);
        // Must come before the two updates below, as it tests against the worst values so far. The
        // bone named is the last one to raise either value.
        if (pos > worstPos || deg > worstDeg) worstBone = std::string(a.BoneName(k));
        worstPos = std::max(worstPos, pos);
        worstDeg = std::max(worstDeg, deg);
      }
    }
    if (worstPos > kPositionTolerance || worstDeg > kDegreesTolerance)
      d.Add(name + " off by " + Fmt(worstPos) + " u " + Fmt(worstDeg) + " deg (" + worstBone + ")");
  }
  return d.Text();
}

}  // namespace kw::test::roundtrip
