// Procedural bone rules: jiggle bones (flags and every value), quaternion helpers (control bone
// and triggers), aim-at bones (parent, target, vectors), matched by the bone's name.
#include <algorithm>
#include <array>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

constexpr std::array<const char*, 29> kJiggleValueNames = {"length",
                                                           "tip mass",
                                                           "yaw stiffness",
                                                           "yaw damping",
                                                           "pitch stiffness",
                                                           "pitch damping",
                                                           "along stiffness",
                                                           "along damping",
                                                           "angle limit",
                                                           "min yaw",
                                                           "max yaw",
                                                           "yaw friction",
                                                           "yaw bounce",
                                                           "min pitch",
                                                           "max pitch",
                                                           "pitch friction",
                                                           "pitch bounce",
                                                           "base mass",
                                                           "base stiffness",
                                                           "base damping",
                                                           "base min left",
                                                           "base max left",
                                                           "base left friction",
                                                           "base min up",
                                                           "base max up",
                                                           "base up friction",
                                                           "base min forward",
                                                           "base max forward",
                                                           "base forward friction"};

std::array<float, 29> JiggleValues(const JiggleBoneRecord& j) {
  return {j.length,
          j.tipMass,
          j.yawStiffness,
          j.yawDamping,
          j.pitchStiffness,
          j.pitchDamping,
          j.alongStiffness,
          j.alongDamping,
          j.angleLimit,
          j.minYaw,
          j.maxYaw,
          j.yawFriction,
          j.yawBounce,
          j.minPitch,
          j.maxPitch,
          j.pitchFriction,
          j.pitchBounce,
          j.baseMass,
          j.baseStiffness,
          j.baseDamping,
          j.baseMinLeft,
          j.baseMaxLeft,
          j.baseLeftFriction,
          j.baseMinUp,
          j.baseMaxUp,
          j.baseUpFriction,
          j.baseMinForward,
          j.baseMaxForward,
          j.baseForwardFriction};
}

void DiffJiggle(const DiffPair& pair, const Rec<BoneRecord>& x, const Rec<BoneRecord>& y,
                const std::string& name, PropertyCheck& check) {
  Result<Rec<JiggleBoneRecord>> ja = pair.a.model.JiggleBone(x), jb = pair.b.model.JiggleBone(y);
  if (!ja || !jb) {
    check.Differs("bone " + name + ": the jiggle rule cannot be read");
    return;
  }
  if ((*ja)->flags != (*jb)->flags) {
    check.Differs("bone " + name + " jiggle flags " + std::to_string((*jb)->flags) + ", not " +
                  std::to_string((*ja)->flags));
    return;
  }
  const std::array<float, 29> va = JiggleValues(**ja), vb = JiggleValues(**jb);
  for (size_t k = 0; k < va.size(); ++k)
    if (!ValueNear(va[k], vb[k])) {
      check.Off(std::fabs(va[k] - vb[k]), "bone " + name + " jiggle " + kJiggleValueNames[k] + " " +
                                              Num(vb[k]) + ", not " + Num(va[k]));
      return;
    }
}

void DiffQuatInterp(const DiffPair& pair, const Rec<BoneRecord>& x, const Rec<BoneRecord>& y,
                    const std::string& name, PropertyCheck& check) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  Result<Rec<QuatInterpBoneRecord>> qa = a.QuatInterpBone(x), qb = b.QuatInterpBone(y);
  if (!qa || !qb) {
    check.Differs("bone " + name + ": the helper rule cannot be read");
    return;
  }
  if (BoneLabel(a, (*qa)->control) != BoneLabel(b, (*qb)->control)) {
    check.Differs("bone " + name + " helper controlled by " + BoneLabel(b, (*qb)->control) +
                  ", not " + BoneLabel(a, (*qa)->control));
    return;
  }
  auto ta = All(a.QuatInterpTriggers(*qa)), tb = All(b.QuatInterpTriggers(*qb));
  if (ta.size() != tb.size()) {
    check.Differs("bone " + name + " helper has " + std::to_string(tb.size()) + " triggers, not " +
                  std::to_string(ta.size()));
    return;
  }
  for (size_t k = 0; k < ta.size(); ++k) {
    const QuatInterpTriggerRecord &p = *ta[k], &q = *tb[k];
    const float turn = std::max(AngleBetween(ToQuat(p.trigger), ToQuat(q.trigger)),
                                AngleBetween(ToQuat(p.rotation), ToQuat(q.rotation)));
    const float off = Distance(ToVec(p.position), ToVec(q.position));
    const std::string at = "bone " + name + " helper trigger " + std::to_string(k + 1);
    if (!ValueNear(p.inverseTolerance, q.inverseTolerance, 0.01))
      check.Differs(at + " tolerance differs");
    else if (turn > pair.options.degrees)
      check.Off(turn, at + " rotation off by " + Num(turn) + " degrees");
    else if (off > pair.options.position)
      check.Off(off, at + " position off by " + Num(off) + " units");
  }
}

void DiffAimAt(const DiffPair& pair, const Rec<BoneRecord>& x, const Rec<BoneRecord>& y,
               const std::string& name, PropertyCheck& check) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  Result<Rec<AimAtBoneRecord>> ra = a.AimAtBone(x), rb = b.AimAtBone(y);
  if (!ra || !rb) {
    check.Differs("bone " + name + ": the aim rule cannot be read");
    return;
  }
  const AimAtBoneRecord &p = **ra, &q = **rb;
  if (BoneLabel(a, p.parent) != BoneLabel(b, q.parent))
    check.Differs("bone " + name + " aims from parent " + BoneLabel(b, q.parent) + ", not " +
                  BoneLabel(a, p.parent));
  const float off = std::max({Distance(ToVec(p.aimVector), ToVec(q.aimVector)),
                              Distance(ToVec(p.upVector), ToVec(q.upVector)),
                              Distance(ToVec(p.basePosition), ToVec(q.basePosition))});
  if (off > pair.options.position)
    check.Off(off, "bone " + name + " aim vectors off by " + Num(off));
}

}  // namespace

void DiffProceduralBones(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  const auto inB = BoneIndex(b);
  PropertyCheck check("procedural bones");
  for (int i = 0; i < a.Header().boneCount; ++i) {
    Result<Rec<BoneRecord>> x = a.Bone(i);
    if (!x) continue;
    auto found = inB.find(a.BoneName(i));
    if (found == inB.end()) continue;  // the bones property names it
    Result<Rec<BoneRecord>> y = b.Bone(found->second);
    if (!y || ((*x)->procType == 0 && (*y)->procType == 0)) continue;
    const std::string name = Quoted(a.BoneName(i));
    check.Item();
    if ((*x)->procType != (*y)->procType) {
      check.Differs("bone " + name + " rule of type " + std::to_string((*y)->procType) + ", not " +
                    std::to_string((*x)->procType));
      continue;
    }
    switch ((*x)->procType) {
      case kProcJiggle:
        DiffJiggle(pair, *x, *y, name, check);
        break;
      case kProcQuatInterp:
        DiffQuatInterp(pair, *x, *y, name, check);
        break;
      case kProcAimAtBone:
      case kProcAimAtAttachment:
        DiffAimAt(pair, *x, *y, name, check);
        break;
      default:
        break;
    }
  }
  check.Into(report);
}

}  // namespace kw::diff
