// Sequences, matched by label: flags, activity and its weight, fade times, blends (the grid,
// the pose parameters and their ranges, the animation of every cell), transition nodes, and the
// bounding box, which the compiler computes from the frames and so is recomputed.
#include <algorithm>
#include <cstdio>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"
#include "modeldiff/SequenceList.h"

namespace kw::diff {
namespace {

std::string PoseName(const LoadedModel& m, int32_t index) {
  if (index < 0) return "(none)";
  auto params = All(m.PoseParameters());
  if (static_cast<size_t>(index) >= params.size()) return "pose parameter " + std::to_string(index);
  const auto& p = params[static_cast<size_t>(index)];
  return Quoted(m.NameOf(p, p->nameOffset));
}

std::string NodeName(const LoadedModel& m, int32_t node) {
  if (node <= 0) return "(none)";
  Result<std::string_view> name = m.NodeName(int64_t{node} - 1);
  return name ? Quoted(*name) : "node " + std::to_string(node);
}

std::string CellAnimation(const LoadedModel& m, const Rec<SequenceRecord>& s, int x, int y) {
  Result<int> i = m.SequenceAnimation(s, x, y);
  if (!i) return "?";
  Result<Rec<AnimationRecord>> anim = m.Animation(*i);
  return anim ? AnimationKey(m.AnimationName(*anim)) : "?";
}

std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

struct SequenceChecks {
  PropertyCheck flags{"sequences: flags"}, activities{"sequences: activities"},
      fades{"sequences: fade times"}, blends{"sequences: blends"}, nodes{"sequences: nodes"},
      boxes{"sequences: bounding boxes", DiffKind::Recomputed};
};

void DiffBlends(const DiffPair& pair, const Rec<SequenceRecord>& p, const Rec<SequenceRecord>& q,
                const std::string& label, PropertyCheck& check) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  const SequenceRecord &x = *p, &y = *q;
  check.Item();
  if (x.groupSize0 != y.groupSize0 || x.groupSize1 != y.groupSize1) {
    check.Differs(label + " blends " + std::to_string(y.groupSize0) + " x " +
                  std::to_string(y.groupSize1) + " animations, not " +
                  std::to_string(x.groupSize0) + " x " + std::to_string(x.groupSize1));
    return;
  }
  if (PoseName(a, x.paramIndex0) != PoseName(b, y.paramIndex0) ||
      PoseName(a, x.paramIndex1) != PoseName(b, y.paramIndex1)) {
    check.Differs(label + " blends over " + PoseName(b, y.paramIndex0) + " and " +
                  PoseName(b, y.paramIndex1) + ", not " + PoseName(a, x.paramIndex0) + " and " +
                  PoseName(a, x.paramIndex1));
    return;
  }
  const float range =
      std::max({x.paramIndex0 >= 0 ? std::fabs(x.paramStart0 - y.paramStart0) : 0.0f,
                x.paramIndex0 >= 0 ? std::fabs(x.paramEnd0 - y.paramEnd0) : 0.0f,
                x.paramIndex1 >= 0 ? std::fabs(x.paramStart1 - y.paramStart1) : 0.0f,
                x.paramIndex1 >= 0 ? std::fabs(x.paramEnd1 - y.paramEnd1) : 0.0f});
  if (range > 0.01f)
    check.Off(range, label + " blend range " + Num(y.paramStart0) + " to " + Num(y.paramEnd0) +
                         ", not " + Num(x.paramStart0) + " to " + Num(x.paramEnd0));
  for (int i = 0; i < x.groupSize0; ++i)
    for (int j = 0; j < x.groupSize1; ++j) {
      const std::string ca = CellAnimation(a, p, i, j), cb = CellAnimation(b, q, i, j);
      if (ca != cb) {
        check.Differs(label + " blend cell " + std::to_string(i) + "," + std::to_string(j) +
                      " plays " + Quoted(cb) + ", not " + Quoted(ca));
        return;
      }
    }
}

void DiffOne(const DiffPair& pair, const Rec<SequenceRecord>& p, const Rec<SequenceRecord>& q,
             const std::string& label, SequenceChecks& c) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  const SequenceRecord &x = *p, &y = *q;
  c.flags.Item();
  if (x.flags != y.flags)
    c.flags.Differs(label + " flags " + Hex(y.flags) + ", not " + Hex(x.flags));
  c.activities.Item();
  const std::string actA = Lower(a.NameOf(p, x.activityNameOffset));
  const std::string actB = Lower(b.NameOf(q, y.activityNameOffset));
  if (actA != actB || (!actA.empty() && x.activityWeight != y.activityWeight))
    c.activities.Differs(label + " activity " + Quoted(actB) + " " +
                         std::to_string(y.activityWeight) + ", not " + Quoted(actA) + " " +
                         std::to_string(x.activityWeight));
  c.fades.Item();
  const float fade =
      std::max(std::fabs(x.fadeInTime - y.fadeInTime), std::fabs(x.fadeOutTime - y.fadeOutTime));
  if (fade > 0.001f)
    c.fades.Off(fade, label + " fades in " + Num(y.fadeInTime) + " out " + Num(y.fadeOutTime) +
                          ", not in " + Num(x.fadeInTime) + " out " + Num(x.fadeOutTime));
  DiffBlends(pair, p, q, label, c.blends);
  c.nodes.Item();
  if (NodeName(a, x.entryNode) != NodeName(b, y.entryNode) ||
      NodeName(a, x.exitNode) != NodeName(b, y.exitNode) || x.nodeFlags != y.nodeFlags)
    c.nodes.Differs(label + " goes from node " + NodeName(b, y.entryNode) + " to " +
                    NodeName(b, y.exitNode) + ", not " + NodeName(a, x.entryNode) + " to " +
                    NodeName(a, x.exitNode));
  c.boxes.Item();
  const float box = std::max(Distance(ToVec(x.boundsMin), ToVec(y.boundsMin)),
                             Distance(ToVec(x.boundsMax), ToVec(y.boundsMax)));
  if (box > pair.options.position)
    c.boxes.Off(box, label + " bounding box off by " + Num(box) + " units");
}

}  // namespace

void DiffSequences(const DiffPair& pair, DiffReport& report) {
  const auto la = SequencesByLabel(pair.a.model), lb = SequencesByLabel(pair.b.model);
  report.Compared("sequences", static_cast<int64_t>(la.size()));
  Matched<std::string, Rec<SequenceRecord>> m = MatchByKey(la, lb);
  PropertyCheck names("sequences");
  names.Items(static_cast<int64_t>(la.size()));
  CountUnmatched(m, names, "sequence", [](const std::string& n) { return Quoted(n); });
  SequenceChecks c;
  for (size_t i = 0; i < m.both.size(); ++i)
    DiffOne(pair, m.both[i].first, m.both[i].second, "sequence " + Quoted(m.bothKeys[i]), c);
  names.Into(report);
  for (const PropertyCheck* check :
       {&c.flags, &c.activities, &c.fades, &c.blends, &c.nodes, &c.boxes})
    check->Into(report);
}

}  // namespace kw::diff
