// What an animation carries beside its frames: the movement pieces the compiler extracted from
// the root (end frame, motion flags, start and end speeds, turn, direction and position) and
// the IK rules (type, chain, bone or attachment, the ramp cycles, contact, height, radius, floor).
// With the designed shift their frames and cycles are compared where the shift puts them.
#include <algorithm>
#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"
#include "modeldiff/SequenceList.h"

namespace kw::diff {
namespace {

std::string ChainName(const LoadedModel& m, int32_t chain) {
  auto chains = All(m.IkChains());
  if (chain < 0 || static_cast<size_t>(chain) >= chains.size()) return std::to_string(chain);
  const auto& c = chains[static_cast<size_t>(chain)];
  return Quoted(m.NameOf(c, c->nameOffset));
}

// A's piece k as the designed shift gives it back: ending a frame later, the first piece one
// frame longer and so slower in proportion (the later ones keep their length).
MovementRecord ShiftedPiece(MovementRecord piece, bool first) {
  if (first && piece.endFrame > 0) {
    const float scale = static_cast<float>(piece.endFrame) / static_cast<float>(piece.endFrame + 1);
    piece.v0 *= scale;
    piece.v1 *= scale;
  }
  ++piece.endFrame;
  return piece;
}

void DiffMovements(const DiffPair& pair, const Rec<AnimationRecord>& p,
                   const Rec<AnimationRecord>& q, const std::string& label, PropertyCheck& check,
                   PropertyCheck& shiftedCheck) {
  auto ma = All(pair.a.model.Movements(p)), mb = All(pair.b.model.Movements(q));
  const bool shifted = Shifted(pair.options, p->frameCount, q->frameCount) && !ma.empty();
  check.Items(static_cast<int64_t>(ma.size()));
  const int64_t before = check.Count();
  if (ma.size() != mb.size()) {
    check.Differs(label + " has " + std::to_string(mb.size()) + " movement pieces, not " +
                  std::to_string(ma.size()));
    return;
  }
  for (size_t k = 0; k < ma.size(); ++k) {
    const MovementRecord x = shifted ? ShiftedPiece(*ma[k], k == 0) : *ma[k];
    const MovementRecord& y = *mb[k];
    const std::string piece = label + " movement " + std::to_string(k + 1) +
                              (shifted ? " (shifted by the designed frame)" : "");
    if (x.endFrame != y.endFrame || x.motionFlags != y.motionFlags) {
      check.Differs(piece + " ends at frame " + std::to_string(y.endFrame) + " flags " +
                    std::to_string(y.motionFlags) + ", not frame " + std::to_string(x.endFrame) +
                    " flags " + std::to_string(x.motionFlags));
      continue;
    }
    const float at = Distance(ToVec(x.position), ToVec(y.position));
    const float speed = std::max(std::fabs(x.v0 - y.v0), std::fabs(x.v1 - y.v1));
    const float turn = std::fabs(x.angle - y.angle);
    if (at > pair.options.position)
      check.Off(at, piece + " position " + Point(ToVec(y.position)) + ", not " +
                        Point(ToVec(x.position)) + " (off by " + Num(at) + " units)");
    else if (speed > pair.options.position)
      check.Off(speed, piece + " speeds " + Num(y.v0) + " to " + Num(y.v1) + ", not " + Num(x.v0) +
                           " to " + Num(x.v1));
    else if (turn > pair.options.degrees)
      check.Off(turn, piece + " turn " + Num(y.angle) + ", not " + Num(x.angle) + " degrees");
  }
  if (!shifted) return;
  shiftedCheck.Item();
  if (check.Count() == before)
    shiftedCheck.Differs(label + ": " + std::to_string(ma.size()) +
                         " movement pieces each ending a frame later, the first one frame longer");
}

// The rule in words, its cycles rounded to 0.001; framesA > 0: the cycles as the designed shift
// moves them in an animation of that many frames.
std::string RuleText(const LoadedModel& m, const IkRuleTable& table, int64_t k,
                     int32_t framesA = 0) {
  const IkRuleRecord r = table.rules[k].data;
  auto cycle = [framesA](float c) {
    const double moved = framesA > 0 ? ShiftedCycle(c, framesA) : double{c};
    return Num(std::round(moved * 1000) / 1000);
  };
  std::string text = "type " + std::to_string(r.type) + " chain " + ChainName(m, r.chain) +
                     " slot " + std::to_string(r.slot);
  if (r.type == kIkSelf) text += " bone " + BoneLabel(m, r.bone);
  if (r.type == kIkAttachment)
    text += " attachment " + Quoted(Lower(table.AttachmentName(table.rules[k])));
  text += " range " + cycle(r.start) + " " + cycle(r.peak) + " " + cycle(r.tail) + " " +
          cycle(r.end) + " contact " + cycle(r.contact) + " height " + Num(r.height) + " radius " +
          Num(r.radius) + " floor " + Num(r.floor);
  return text;
}

void DiffIkRules(const DiffPair& pair, const Rec<AnimationRecord>& p, const Rec<AnimationRecord>& q,
                 const std::string& label, PropertyCheck& check, PropertyCheck& shiftedCheck) {
  Result<IkRuleTable> ra = pair.a.model.IkRules(p), rb = pair.b.model.IkRules(q);
  const int64_t na = ra ? ra->rules.size() : 0, nb = rb ? rb->rules.size() : 0;
  check.Items(na);
  if (na != nb) {
    check.Differs(label + " has " + std::to_string(nb) + " IK rules, not " + std::to_string(na));
    return;
  }
  const bool shifted = Shifted(pair.options, p->frameCount, q->frameCount);
  int64_t moved = 0;
  for (int64_t k = 0; k < na; ++k) {
    // With the shift B must hold the rule where the shift moves it.
    const std::string x = RuleText(pair.a.model, *ra, k), y = RuleText(pair.b.model, *rb, k);
    const std::string xs = shifted ? RuleText(pair.a.model, *ra, k, p->frameCount) : x;
    if (xs == y) {
      if (x != y) ++moved;
      continue;
    }
    check.Differs(label + " IK rule " + std::to_string(k + 1) + ": " + y + ", not " + xs +
                  (shifted ? " (A's cycles moved with the designed shift)" : ""));
    return;
  }
  if (shifted && na > 0) shiftedCheck.Item();
  if (moved == 0) return;
  shiftedCheck.Differs(label + ": " + std::to_string(moved) +
                       " IK rules whose cycles moved with their frames");
}

}  // namespace

void DiffMotion(const DiffPair& pair, DiffReport& report) {
  Matched<std::string, Rec<AnimationRecord>> m =
      MatchByKey(AnimationsByName(pair.a.model), AnimationsByName(pair.b.model));
  PropertyCheck movements("animations: movement pieces"), rules("animations: IK rules");
  PropertyCheck shiftedMoves("animations: movement pieces a frame later", DiffKind::DesignedShift),
      shiftedRules("animations: IK rules moved with the frames", DiffKind::DesignedShift);
  for (size_t i = 0; i < m.both.size(); ++i) {
    const std::string label = "animation " + Quoted(m.bothKeys[i]);
    DiffMovements(pair, m.both[i].first, m.both[i].second, label, movements, shiftedMoves);
    DiffIkRules(pair, m.both[i].first, m.both[i].second, label, rules, shiftedRules);
  }
  for (const PropertyCheck* c : {&movements, &rules, &shiftedMoves, &shiftedRules}) c->Into(report);
}

}  // namespace kw::diff
