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

// A's pieces (of an animation of framesA frames) as the designed shift gives them back. The
// file's time k + 1 holds frame k with its motion counted from a frame before frame 0, where
// time 0 stands, and the compiler takes the motion out from there: every piece ends a frame
// later, its position and turn counted from that earlier start (turned back by its turn), the
// first piece's start speed a frame's change of speed earlier (speed changes evenly from v0 to
// v1), and every speed, counted over the animation's cycle, larger by framesA / (framesA - 1).
std::vector<MovementRecord> ShiftedPieces(const std::vector<Rec<MovementRecord>>& pieces,
                                          int32_t framesA) {
  std::vector<MovementRecord> out;
  for (const Rec<MovementRecord>& p : pieces) out.push_back(*p);
  if (out.empty()) return out;
  const MovementRecord first = out[0];
  const double back = first.endFrame > 0 ? -1.0 / first.endFrame : 0.0;
  const double v0 = first.v0, v1 = first.v1, whole = 0.5 * (v0 + v1);
  const double share = v0 == v1 || !(std::fabs(whole) > 1e-6)
                           ? back
                           : (v0 * back + 0.5 * (v1 - v0) * back * back) / whole;
  const Vector3 start{static_cast<float>(first.position.x * share),
                      static_cast<float>(first.position.y * share),
                      static_cast<float>(first.position.z * share)};
  const auto turn = static_cast<float>(first.angle * back);
  const Matrix3x4 turnBack = EulerDegreesToMatrix({0.0f, -turn, 0.0f});
  const double scale = framesA > 1 ? static_cast<double>(framesA) / (framesA - 1) : 1.0;
  for (MovementRecord& piece : out) {
    ++piece.endFrame;
    const Vector3 at = TransformPoint(
        {piece.position.x - start.x, piece.position.y - start.y, piece.position.z - start.z},
        turnBack);
    piece.position = {at.x, at.y, at.z};
    piece.angle -= turn;
    piece.v0 = static_cast<float>(piece.v0 * scale);
    piece.v1 = static_cast<float>(piece.v1 * scale);
  }
  if (first.endFrame > 0) out[0].v0 = static_cast<float>((v0 - (v1 - v0) / first.endFrame) * scale);
  return out;
}

void DiffMovements(const DiffPair& pair, const Rec<AnimationRecord>& p,
                   const Rec<AnimationRecord>& q, const std::string& label, PropertyCheck& check,
                   PropertyCheck& shiftedCheck) {
  auto ma = All(pair.a.model.Movements(p)), mb = All(pair.b.model.Movements(q));
  const bool shifted = Shifted(pair.options, p->frameCount, q->frameCount) && !ma.empty();
  const std::vector<MovementRecord> moved =
      shifted ? ShiftedPieces(ma, p->frameCount) : std::vector<MovementRecord>();
  check.Items(static_cast<int64_t>(ma.size()));
  const int64_t before = check.Count();
  if (ma.size() != mb.size()) {
    check.Differs(label + " has " + std::to_string(mb.size()) + " movement pieces, not " +
                  std::to_string(ma.size()));
    return;
  }
  for (size_t k = 0; k < ma.size(); ++k) {
    const MovementRecord& x = shifted ? moved[k] : *ma[k];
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
    shiftedCheck.Differs(label + ": " +
                         (ma.size() == 1 ? std::string("its movement piece ends")
                                         : std::to_string(ma.size()) + " movement pieces end") +
                         " a frame later, from a start a frame earlier");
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
  shiftedCheck.Differs(
      label + ": " +
      (moved == 1 ? std::string("an IK rule") : std::to_string(moved) + " IK rules") +
      " moved with the frames");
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
