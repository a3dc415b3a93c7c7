// The round-trip columns of what the QC gives back beyond meshes and sequences: the collision
// model and its mass, procedural bones, IK rules and locks, the hull and view boxes, the header
// flags a QC command sets, motion extraction, and the layers and key values of sequences.
#include <fstream>
#include <iterator>
#include <optional>

#include "decompiler/job/RoundTripSupport.h"
#include "decompiler/phy/PhyReader.h"

namespace kw::test::roundtrip {
namespace {

std::optional<CollisionModel> CollisionOf(const LoadedModel& m) {
  std::string path = m.MdlPath();
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  path = path.substr(0, dot) + ".phy";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  Result<CollisionModel> model = LoadCollisionModel(bytes);
  if (!model) return std::nullopt;
  return std::move(*model);
}

bool QuatNear(const Quat4f& a, const Quat4f& b) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  return std::fabs(dot) >= 0.9999f;
}

bool VecNear(const Vec3f& a, const Vec3f& b, float tolerance) {
  return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.z, b.z, tolerance);
}

// Relative for large values, absolute for small ones.
bool ValueNear(float a, float b) {
  return std::fabs(a - b) <= 0.001f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

std::string ChainName(const LoadedModel& m, int32_t chain) {
  auto chains = All(m.IkChains());
  return chain >= 0 && static_cast<size_t>(chain) < chains.size()
             ? std::string(m.NameOf(chains[static_cast<size_t>(chain)],
                                    chains[static_cast<size_t>(chain)]->nameOffset))
             : std::string("-");
}

std::map<std::string, Rec<AnimationRecord>> AnimationsByName(const LoadedModel& m) {
  std::map<std::string, Rec<AnimationRecord>> out;
  for (auto& a : All(m.Animations())) {
    std::string name = Lower(m.AnimationName(a));
    if (!name.empty() && name.front() == '@') name.erase(0, 1);
    out[name] = a;
  }
  return out;
}

std::map<std::string, Rec<SequenceRecord>> SequencesByName(const LoadedModel& m) {
  std::map<std::string, Rec<SequenceRecord>> out;
  for (auto& s : All(m.Sequences())) out[std::string(m.SequenceLabel(s))] = s;
  return out;
}

std::string LockText(const LoadedModel& m, const std::vector<Rec<IkLockRecord>>& locks) {
  std::string text;
  for (auto& l : locks)
    text += ChainName(m, l->chain) + ":" + Fmt(std::round(l->positionWeight * 1000) / 1000) + "/" +
            Fmt(std::round(l->localRotationWeight * 1000) / 1000) + " ";
  return text;
}

}  // namespace

std::string CollisionSolids(const LoadedModel& a, const LoadedModel& b) {
  std::optional<CollisionModel> ca = CollisionOf(a), cb = CollisionOf(b);
  if (!ca && !cb) return "";
  if (!cb) return "no collision model";
  if (!ca) return "an extra collision model";
  Differences d;
  if (ca->solids.size() != cb->solids.size())
    d.Add(std::to_string(cb->solids.size()) + " solids for " + std::to_string(ca->solids.size()));
  if (ca->text.constraints.size() != cb->text.constraints.size())
    d.Add(std::to_string(cb->text.constraints.size()) + " constraints for " +
          std::to_string(ca->text.constraints.size()));
  return d.Text();
}

std::string CollisionMass(const LoadedModel& a, const LoadedModel& b) {
  std::optional<CollisionModel> ca = CollisionOf(a), cb = CollisionOf(b);
  if (!ca || !cb) return "";  // the solids column reports a missing model
  auto total = [](const CollisionModel& c) {
    if (c.text.editParams.totalMass) return *c.text.editParams.totalMass;
    float sum = 0;
    for (const SolidProperties& s : c.text.solids) sum += s.mass.value_or(0.0f);
    return sum;
  };
  const float ma = total(*ca), mb = total(*cb);
  return std::fabs(ma - mb) <= 0.01f * std::max(1.0f, ma) ? "" : Fmt(mb) + " for " + Fmt(ma);
}

std::string ProceduralBones(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  std::map<std::string, int> rebuilt = BoneIndex(b);
  for (int i = 0; i < a.Header().boneCount; ++i) {
    Result<Rec<BoneRecord>> x = a.Bone(i);
    if (!x || (*x)->procType == 0) continue;
    const std::string name(a.BoneName(i));
    auto found = rebuilt.find(name);
    Result<Rec<BoneRecord>> y =
        found != rebuilt.end() ? b.Bone(found->second) : Result<Rec<BoneRecord>>(Fail("none"));
    if (!y || (*y)->procType != (*x)->procType) {
      d.Add(name + " procedural type " + (y ? std::to_string((*y)->procType) : "-") + " for " +
            std::to_string((*x)->procType));
      continue;
    }
    if ((*x)->procType == kProcJiggle) {
      Result<Rec<JiggleBoneRecord>> ja = a.JiggleBone(*x), jb = b.JiggleBone(*y);
      if (!ja || !jb) {
        d.Add(name + " jiggle rule unreadable");
        continue;
      }
      if ((*ja)->flags != (*jb)->flags)
        d.Add(name + " jiggle flags " + std::to_string((*jb)->flags) + " for " +
              std::to_string((*ja)->flags));
      const float* va = &(*ja)->length;
      const float* vb = &(*jb)->length;
      for (int k = 0; k < 29; ++k)
        if (!ValueNear(va[k], vb[k])) {
          d.Add(name + " jiggle value " + std::to_string(k) + " " + Fmt(vb[k]) + " for " +
                Fmt(va[k]));
          break;
        }
    } else if ((*x)->procType == kProcQuatInterp) {
      Result<Rec<QuatInterpBoneRecord>> qa = a.QuatInterpBone(*x), qb = b.QuatInterpBone(*y);
      auto ta = qa ? All(a.QuatInterpTriggers(*qa)) : std::vector<Rec<QuatInterpTriggerRecord>>();
      auto tb = qb ? All(b.QuatInterpTriggers(*qb)) : std::vector<Rec<QuatInterpTriggerRecord>>();
      if (!qa || !qb || a.BoneName((*qa)->control) != b.BoneName((*qb)->control) ||
          ta.size() != tb.size()) {
        d.Add(name + " helper control or trigger count");
        continue;
      }
      for (size_t k = 0; k < ta.size(); ++k)
        if (!ValueNear(ta[k]->inverseTolerance, tb[k]->inverseTolerance) ||
            !QuatNear(ta[k]->trigger, tb[k]->trigger) ||
            !QuatNear(ta[k]->rotation, tb[k]->rotation) ||
            !VecNear(ta[k]->position, tb[k]->position, 0.01f)) {
          d.Add(name + " trigger " + std::to_string(k));
          break;
        }
    } else if ((*x)->procType == kProcAimAtBone || (*x)->procType == kProcAimAtAttachment) {
      Result<Rec<AimAtBoneRecord>> ra = a.AimAtBone(*x), rb = b.AimAtBone(*y);
      if (!ra || !rb || !VecNear((*ra)->aimVector, (*rb)->aimVector, 0.001f) ||
          !VecNear((*ra)->upVector, (*rb)->upVector, 0.001f) ||
          !VecNear((*ra)->basePosition, (*rb)->basePosition, 0.01f))
        d.Add(name + " aim rule");
    }
  }
  return d.Text();
}

std::string IkRules(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto rebuilt = AnimationsByName(b);
  for (auto& [name, anim] : AnimationsByName(a)) {
    Result<IkRuleTable> ra = a.IkRules(anim);
    auto found = rebuilt.find(name);
    if (!ra || ra->rules.empty()) continue;
    if (found == rebuilt.end()) {
      d.Add("no animation " + name);
      continue;
    }
    Result<IkRuleTable> rb = b.IkRules(found->second);
    if (!rb || rb->rules.size() != ra->rules.size()) {
      d.Add(name + " " + (rb ? std::to_string(rb->rules.size()) : "?") + " rules for " +
            std::to_string(ra->rules.size()));
      continue;
    }
    for (int64_t k = 0; k < ra->rules.size(); ++k) {
      const IkRuleRecord x = ra->rules[k].data, y = rb->rules[k].data;
      bool same = x.type == y.type && ChainName(a, x.chain) == ChainName(b, y.chain) &&
                  x.slot == y.slot && Near(x.start, y.start, 0.01f) &&
                  Near(x.peak, y.peak, 0.01f) && Near(x.tail, y.tail, 0.01f) &&
                  Near(x.end, y.end, 0.01f) && Near(x.contact, y.contact, 0.01f) &&
                  Near(x.height, y.height, 0.01f) && Near(x.radius, y.radius, 0.01f) &&
                  Near(x.floor, y.floor, 0.01f);
      if (x.type == kIkSelf) same = same && a.BoneName(x.bone) == b.BoneName(y.bone);
      if (x.type == kIkAttachment)
        same = same &&
               Lower(ra->AttachmentName(ra->rules[k])) == Lower(rb->AttachmentName(rb->rules[k]));
      if (!same) {
        d.Add(name + " rule " + std::to_string(k) + " type " + std::to_string(y.type) + " for " +
              std::to_string(x.type) + ", range " + Fmt(y.start) + ".." + Fmt(y.end) + " for " +
              Fmt(x.start) + ".." + Fmt(x.end));
        break;
      }
    }
  }
  return d.Text();
}

std::string IkLocks(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  const std::string la = LockText(a, All(a.IkAutoPlayLocks())),
                    lb = LockText(b, All(b.IkAutoPlayLocks()));
  if (la != lb) d.Add("autoplay " + lb + "for " + la);
  auto rebuilt = SequencesByName(b);
  for (auto& [label, seq] : SequencesByName(a)) {
    auto found = rebuilt.find(label);
    if (found == rebuilt.end()) continue;
    const std::string sa = LockText(a, All(a.IkLocks(seq))),
                      sb = LockText(b, All(b.IkLocks(found->second)));
    if (sa != sb) d.Add(label + " " + sb + "for " + sa);
  }
  return d.Text();
}

std::string HullBoxes(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  const float* x = a.Header().hullAndViewBounds;
  const float* y = b.Header().hullAndViewBounds;
  for (int k = 0; k < 12; ++k)
    if (!Near(x[k], y[k], 0.01f)) {
      d.Add(std::string(k < 6 ? "hull" : "view") + " value " + std::to_string(k % 6) + " " +
            Fmt(y[k]) + " for " + Fmt(x[k]));
    }
  return d.Text();
}

std::string HeaderFlags(const LoadedModel& a, const LoadedModel& b) {
  // The flags a QC command sets.
  constexpr int32_t kStated =
      0x4 | 0x8 | 0x10 | 0x200 | 0x800 | 0x1000 | 0x2000 | 0x10000 | 0x20000 | 0x40000;
  Differences d;
  const int32_t fa = a.Header().flags & kStated, fb = b.Header().flags & kStated;
  if (fa != fb) d.Add("flags " + std::to_string(fb) + " for " + std::to_string(fa));
  if ((fa & 0x2000) && a.Header().constDirectionalLightDot != b.Header().constDirectionalLightDot)
    d.Add("directional light dot");
  return d.Text();
}

std::string MotionExtraction(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto rebuilt = AnimationsByName(b);
  for (auto& [name, anim] : AnimationsByName(a)) {
    auto ma = All(a.Movements(anim));
    if (ma.empty()) continue;
    auto found = rebuilt.find(name);
    auto mb = found != rebuilt.end() ? All(b.Movements(found->second))
                                     : std::vector<Rec<MovementRecord>>();
    if (ma.size() != mb.size()) {
      d.Add(name + " " + std::to_string(mb.size()) + " movements for " + std::to_string(ma.size()));
      continue;
    }
    for (size_t k = 0; k < ma.size(); ++k) {
      const MovementRecord x = ma[k].data, y = mb[k].data;
      if (x.endFrame != y.endFrame || x.motionFlags != y.motionFlags ||
          !VecNear(x.position, y.position, 0.05f) || !Near(x.angle, y.angle, 0.2f)) {
        d.Add(name + " movement " + std::to_string(k) + " flags " + std::to_string(y.motionFlags) +
              " for " + std::to_string(x.motionFlags) + " to " + Fmt(y.position.x) + "," +
              Fmt(y.position.y) + " for " + Fmt(x.position.x) + "," + Fmt(x.position.y));
        break;
      }
    }
  }
  return d.Text();
}

std::string LayersAndKeyValues(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto rebuilt = SequencesByName(b);
  auto text = [](const LoadedModel& m, const Rec<SequenceRecord>& s) {
    std::string out;
    auto seqs = All(m.Sequences());
    for (auto& l : All(m.AutoLayers(s))) {
      const bool known = l->sequence >= 0 && static_cast<size_t>(l->sequence) < seqs.size();
      out += (known ? std::string(m.SequenceLabel(seqs[static_cast<size_t>(l->sequence)])) : "?") +
             "/" + std::to_string(l->flags) + "/" + Fmt(std::round(l->start * 100)) + "," +
             Fmt(std::round(l->peak * 100)) + "," + Fmt(std::round(l->tail * 100)) + "," +
             Fmt(std::round(l->end * 100)) + " ";
    }
    Result<std::optional<std::string_view>> kv = m.SequenceKeyValueText(s);
    if (kv && kv->has_value()) {
      std::string words;
      std::istringstream in{std::string(**kv)};
      for (std::string w; in >> w;) words += w + " ";
      out += "kv[" + words + "]";
    }
    return out;
  };
  for (auto& [label, seq] : SequencesByName(a)) {
    auto found = rebuilt.find(label);
    if (found == rebuilt.end()) continue;
    const std::string ta = text(a, seq), tb = text(b, found->second);
    if (ta != tb) d.Add(label + ": " + tb + " for " + ta);
  }
  return d.Text();
}

}  // namespace kw::test::roundtrip
