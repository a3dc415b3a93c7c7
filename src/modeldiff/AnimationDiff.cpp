// Animations, matched by name: frame count, frame rate and flags, then every frame of every
// bone (matched by name) decoded from both models and compared, position and rotation. One
// property per animation that differs, naming its worst bone and frame. With the designed shift
// an animation one frame longer is compared frame k against k + 1; one that matches so is
// counted in a property of its own. The compiler stores a position as whole steps of its bone's
// scale, truncated toward zero after its own float work, so a frame on a step's edge can come
// back one step nearer the rest position (seen with the real studiomdl: frames of one value in
// the SMD came back 32767 and 32768 steps out, the bone's parent turning); a position one step
// nearer the rest is recomputed, not different.
#include <algorithm>
#include <cstdio>

#include "decompiler/anim/Pose.h"
#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"
#include "modeldiff/SequenceList.h"

namespace kw::diff {
namespace {

struct Worst {
  float amount = 0;
  int bone = -1, frame = 0;
};

struct Decoder {
  const LoadedModel& model;
  std::vector<BoneRecord> bones;
  PoseCursors cursors;
  Pose pose;
};

// Bone i of A is bone map[i] of B, or -1.
std::vector<int> BoneMap(const LoadedModel& a, const LoadedModel& b) {
  const auto inB = BoneIndex(b);
  std::vector<int> map(static_cast<size_t>(std::max(a.Header().boneCount, 0)), -1);
  for (int i = 0; i < a.Header().boneCount; ++i) {
    auto found = inB.find(a.BoneName(i));
    if (found != inB.end()) map[static_cast<size_t>(i)] = found->second;
  }
  return map;
}

// Whether B's position is A's truncated by one storage step: on every axis the two agree, or
// B's offset from its bone's rest lies one of B's steps nearer the rest than A's, on the same
// side. A delta animation's offsets are the values themselves.
bool OneStepNearerRest(const Vector3& a, const Vector3& b, const BoneRecord& boneA,
                       const BoneRecord& boneB, bool delta, float tolerance) {
  const Vector3 restA = delta ? Vector3{} : ToVector(boneA.position);
  const Vector3 restB = delta ? Vector3{} : ToVector(boneB.position);
  const Vector3 step = ToVector(boneB.positionScale);
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(a[k] - b[k]) <= tolerance) continue;
    const float offA = a[k] - restA[k], offB = b[k] - restB[k];
    if (offA * offB < 0 ||
        std::fabs(std::fabs(offA) - std::fabs(offB) - std::fabs(step[k])) > tolerance)
      return false;
  }
  return true;
}

// With the designed shift (B one frame longer, DiffOptions::designedShift) B's frame f holds A's
// frame f - 1, and its frame 0 A's frame 0 too; otherwise frame f is compared with frame f.
void DiffFrames(const DiffPair& pair, Decoder& da, Decoder& db, const std::vector<int>& map,
                const Rec<AnimationRecord>& x, const Rec<AnimationRecord>& y,
                const std::string& label, DiffReport& report, PropertyCheck& shiftedCheck,
                int64_t& samples) {
  Worst position, rotation, stepped;
  int64_t off = 0, of = 0, steppedOff = 0;
  const bool shifted = Shifted(pair.options, x->frameCount, y->frameCount);
  const int lead = shifted ? 1 : 0;
  const int frames = shifted ? y->frameCount : std::min(x->frameCount, y->frameCount);
  da.cursors.clear();
  db.cursors.clear();
  std::string damaged;
  int decodedA = -1;
  for (int fb = 0; fb < frames; ++fb) {
    const int f = std::max(fb - lead, 0);
    if (f != decodedA) {
      Status sa = DecodeAnimationPose(da.model, da.bones, x, f, da.pose, &da.cursors);
      if (!sa && damaged.empty()) damaged = "A: " + sa.error();
      decodedA = f;
    }
    Status sb = DecodeAnimationPose(db.model, db.bones, y, fb, db.pose, &db.cursors);
    if (!sb && damaged.empty()) damaged = "B: " + sb.error();
    for (size_t i = 0; i < map.size() && i < da.pose.size(); ++i) {
      const int j = map[i];
      if (j < 0 || static_cast<size_t>(j) >= db.pose.size()) continue;
      ++of;
      const Vector3 &pa = da.pose.positions[i], &pb = db.pose.positions[static_cast<size_t>(j)];
      float d = Distance(pa, pb);
      const float t = AngleBetween(da.pose.rotations[i], db.pose.rotations[static_cast<size_t>(j)]);
      if (d > pair.options.position && i < da.bones.size() &&
          static_cast<size_t>(j) < db.bones.size() &&
          OneStepNearerRest(pa, pb, da.bones[i], db.bones[static_cast<size_t>(j)],
                            (x->flags & kAnimationDelta) != 0, pair.options.position)) {
        ++steppedOff;
        if (d > stepped.amount) stepped = {d, static_cast<int>(i), f};
        d = 0;
      }
      if (d > pair.options.position || t > pair.options.degrees) ++off;
      if (d > position.amount) position = {d, static_cast<int>(i), f};
      if (t > rotation.amount) rotation = {t, static_cast<int>(i), f};
    }
  }
  samples += of;
  std::vector<std::string> parts;
  if (x->frameCount != y->frameCount && !shifted)
    parts.push_back(std::to_string(y->frameCount) + " frames, not " +
                    std::to_string(x->frameCount));
  if (!damaged.empty()) parts.push_back("frames cannot be decoded (" + damaged + ")");
  const LoadedModel& a = pair.a.model;
  const std::string against = shifted ? " (at frame k + 1 of B, the designed shift)" : "";
  if (position.amount > pair.options.position)
    parts.push_back("bone " + BoneLabel(a, position.bone) + " frame " +
                    std::to_string(position.frame) + " position off by " + Num(position.amount) +
                    " units" + against);
  if (rotation.amount > pair.options.degrees)
    parts.push_back("bone " + BoneLabel(a, rotation.bone) + " frame " +
                    std::to_string(rotation.frame) + " rotation off by " + Num(rotation.amount) +
                    " degrees" + against);
  if (!ValueNear(x->fps, y->fps, 0.001))
    parts.push_back(Num(y->fps) + " frames a second, not " + Num(x->fps));
  if (x->flags != y->flags) {
    char text[64];
    std::snprintf(text, sizeof text, "flags 0x%x, not 0x%x", static_cast<unsigned>(y->flags),
                  static_cast<unsigned>(x->flags));
    parts.emplace_back(text);
  }
  if (steppedOff > 0) {
    PropertyDiff s;
    s.property = label + ": positions within one stored step";
    s.worst = "bone " + BoneLabel(pair.a.model, stepped.bone) + " frame " +
              std::to_string(stepped.frame) + " position off by " + Num(stepped.amount) +
              " units, one step of its position scale nearer its rest";
    s.amount = stepped.amount;
    s.count = steppedOff;
    s.of = of;
    s.kind = DiffKind::Recomputed;
    report.Add(std::move(s));
  }
  if (shifted) shiftedCheck.Item();
  if (parts.empty()) {
    if (shifted)
      shiftedCheck.Differs(label + ": " + std::to_string(y->frameCount) + " frames, not " +
                           std::to_string(x->frameCount) +
                           ", frame 0 at 0 and 1, frame k at k + 1");
    return;
  }
  PropertyDiff d;
  d.property = label;
  for (const std::string& p : parts) d.worst += (d.worst.empty() ? "" : "; ") + p;
  if (position.amount > pair.options.position) d.amount = position.amount;
  d.count = std::max<int64_t>(off, 1);
  d.of = off > 0 ? of : 0;
  report.Add(std::move(d));
}

}  // namespace

void DiffAnimations(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  Matched<std::string, Rec<AnimationRecord>> m =
      MatchByKey(AnimationsByName(a), AnimationsByName(b));
  PropertyCheck names("animations");
  names.Items(static_cast<int64_t>(m.both.size() + m.onlyA.size()));
  CountUnmatched(m, names, "animation", [](const std::string& n) { return Quoted(n); });
  names.Into(report);
  Result<std::vector<BoneRecord>> ba = LoadBones(a), bb = LoadBones(b);
  if (!ba || !bb) return;
  Decoder da{a, std::move(*ba), {}, {}}, db{b, std::move(*bb), {}, {}};
  const std::vector<int> map = BoneMap(a, b);
  int64_t samples = 0;
  PropertyCheck shifted("animations: one frame longer, frame k at k + 1", DiffKind::DesignedShift);
  for (size_t i = 0; i < m.both.size(); ++i)
    DiffFrames(pair, da, db, map, m.both[i].first, m.both[i].second,
               "animation " + Quoted(m.bothKeys[i]), report, shifted, samples);
  shifted.Into(report);
  report.Compared("animations", static_cast<int64_t>(m.both.size() + m.onlyA.size()));
  report.Compared("animation samples (bone x frame)", samples);
}

}  // namespace kw::diff
