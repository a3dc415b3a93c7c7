// Attachments (bone and matrix), hit box sets, pose parameters, IK chains and $includemodel
// lines, each matched by name (attachments and hit boxes in order: names may repeat).
#include <algorithm>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {

void DiffAttachments(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  auto ta = All(a.Attachments()), tb = All(b.Attachments());
  report.Compared("attachments", static_cast<int64_t>(ta.size()));
  PropertyCheck names("attachments"), bones("attachments: bones"), places("attachments: positions"),
      turns("attachments: rotations");
  names.Items(static_cast<int64_t>(ta.size()));
  std::vector<bool> used(tb.size(), false);
  for (const auto& x : ta) {
    const std::string name(a.NameOf(x, x->nameOffset));
    size_t k = 0;
    while (k < tb.size() && (used[k] || Lower(b.NameOf(tb[k], tb[k]->nameOffset)) != Lower(name)))
      ++k;
    if (k == tb.size()) {
      names.Differs("attachment " + Quoted(name) + " is missing");
      continue;
    }
    used[k] = true;
    const auto& y = tb[k];
    bones.Item();
    if (BoneLabel(a, x->bone) != BoneLabel(b, y->bone))
      bones.Differs("attachment " + Quoted(name) + " on bone " + BoneLabel(b, y->bone) + ", not " +
                    BoneLabel(a, x->bone));
    const Matrix3x4 p = ToMatrix(x->matrix), q = ToMatrix(y->matrix);
    places.Item();
    turns.Item();
    const float off = Distance(GetMatrixColumn(p, 3), GetMatrixColumn(q, 3));
    if (off > pair.options.position)
      places.Off(off, "attachment " + Quoted(name) + " position off by " + Num(off) + " units");
    const float turn = AngleBetween(p, q);
    if (turn > pair.options.degrees)
      turns.Off(turn, "attachment " + Quoted(name) + " rotation off by " + Num(turn) + " degrees");
  }
  for (size_t k = 0; k < tb.size(); ++k)
    if (!used[k]) names.Differs("extra attachment " + Quoted(b.NameOf(tb[k], tb[k]->nameOffset)));
  for (const PropertyCheck* c : {&names, &bones, &places, &turns}) c->Into(report);
}

void DiffHitboxes(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  auto sa = All(a.HitboxSets()), sb = All(b.HitboxSets());
  PropertyCheck sets("hit box sets"), boxes("hit boxes"), bounds("hit boxes: bounds");
  sets.Items(static_cast<int64_t>(sa.size()));
  int64_t compared = 0;
  if (sa.size() != sb.size())
    sets.Differs(std::to_string(sb.size()) + " hit box sets, not " + std::to_string(sa.size()));
  for (size_t i = 0; i < std::min(sa.size(), sb.size()); ++i) {
    const std::string set = Quoted(a.NameOf(sa[i], sa[i]->nameOffset));
    if (Lower(a.NameOf(sa[i], sa[i]->nameOffset)) != Lower(b.NameOf(sb[i], sb[i]->nameOffset)))
      sets.Differs("set " + std::to_string(i + 1) + " is named " +
                   Quoted(b.NameOf(sb[i], sb[i]->nameOffset)) + ", not " + set);
    auto ba = All(a.Hitboxes(sa[i])), bb = All(b.Hitboxes(sb[i]));
    compared += static_cast<int64_t>(ba.size());
    boxes.Items(static_cast<int64_t>(ba.size()));
    if (ba.size() != bb.size())
      boxes.Differs("set " + set + " has " + std::to_string(bb.size()) + " boxes, not " +
                    std::to_string(ba.size()));
    for (size_t k = 0; k < std::min(ba.size(), bb.size()); ++k) {
      const HitboxRecord &x = *ba[k], &y = *bb[k];
      const std::string box = "set " + set + " box " + std::to_string(k + 1);
      if (BoneLabel(a, x.bone) != BoneLabel(b, y.bone) || x.group != y.group) {
        boxes.Differs(box + " on bone " + BoneLabel(b, y.bone) + " group " +
                      std::to_string(y.group) + ", not " + BoneLabel(a, x.bone) + " group " +
                      std::to_string(x.group));
        continue;
      }
      bounds.Item();
      const float off = std::max(Distance(ToVec(x.boundsMin), ToVec(y.boundsMin)),
                                 Distance(ToVec(x.boundsMax), ToVec(y.boundsMax)));
      if (off > pair.options.position)
        bounds.Off(off, box + " (bone " + BoneLabel(a, x.bone) + ") off by " + Num(off) +
                            " units: " + Point(ToVec(y.boundsMin)) + "-" +
                            Point(ToVec(y.boundsMax)) + ", not " + Point(ToVec(x.boundsMin)) + "-" +
                            Point(ToVec(x.boundsMax)));
    }
  }
  report.Compared("hit boxes", compared);
  for (const PropertyCheck* c : {&sets, &boxes, &bounds}) c->Into(report);
}

void DiffPoseParameters(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  auto list = [](const LoadedModel& m) {
    std::vector<std::pair<std::string, Rec<PoseParameterRecord>>> out;
    for (const auto& p : All(m.PoseParameters()))
      out.emplace_back(std::string(m.NameOf(p, p->nameOffset)), p);
    return out;
  };
  auto la = list(a), lb = list(b);
  report.Compared("pose parameters", static_cast<int64_t>(la.size()));
  Matched<std::string, Rec<PoseParameterRecord>> m = MatchByKey(la, lb);
  PropertyCheck check("pose parameters");
  check.Items(static_cast<int64_t>(la.size()));
  CountUnmatched(m, check, "pose parameter", [](const std::string& n) { return Quoted(n); });
  for (size_t i = 0; i < m.both.size(); ++i) {
    const PoseParameterRecord &x = *m.both[i].first, &y = *m.both[i].second;
    const double off = std::max(
        {std::fabs(x.start - y.start), std::fabs(x.end - y.end), std::fabs(x.loop - y.loop)});
    if (off > 0.01 || x.flags != y.flags)
      check.Off(off, "pose parameter " + Quoted(m.bothKeys[i]) + " " + Num(y.start) + " to " +
                         Num(y.end) + " loop " + Num(y.loop) + ", not " + Num(x.start) + " to " +
                         Num(x.end) + " loop " + Num(x.loop));
  }
  check.Into(report);
}

void DiffIkChains(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  auto list = [](const LoadedModel& m) {
    std::vector<std::pair<std::string, Rec<IkChainRecord>>> out;
    for (const auto& c : All(m.IkChains()))
      out.emplace_back(std::string(m.NameOf(c, c->nameOffset)), c);
    return out;
  };
  auto la = list(a), lb = list(b);
  Matched<std::string, Rec<IkChainRecord>> m = MatchByKey(la, lb);
  PropertyCheck check("IK chains");
  check.Items(static_cast<int64_t>(la.size()));
  CountUnmatched(m, check, "IK chain", [](const std::string& n) { return Quoted(n); });
  for (size_t i = 0; i < m.both.size(); ++i) {
    auto links = [](const LoadedModel& model, const Rec<IkChainRecord>& chain) {
      std::string text;
      for (const auto& l : All(model.IkLinks(chain))) text += BoneLabel(model, l->bone) + " ";
      return text;
    };
    const std::string x = links(a, m.both[i].first), y = links(b, m.both[i].second);
    if (x != y || m.both[i].first->linkType != m.both[i].second->linkType)
      check.Differs("IK chain " + Quoted(m.bothKeys[i]) + " links " + y + "not " + x);
    auto ka = All(a.IkLinks(m.both[i].first)), kb = All(b.IkLinks(m.both[i].second));
    for (size_t k = 0; k < std::min(ka.size(), kb.size()); ++k) {
      const float off = Distance(ToVec(ka[k]->kneeDirection), ToVec(kb[k]->kneeDirection));
      if (off > 0.01f)
        check.Off(off, "IK chain " + Quoted(m.bothKeys[i]) + " knee direction of link " +
                           std::to_string(k + 1) + " off by " + Num(off));
    }
  }
  check.Into(report);
}

void DiffIncludeModels(const DiffPair& pair, DiffReport& report) {
  auto names = [](const LoadedModel& m) {
    std::vector<std::string> out;
    for (const auto& r : All(m.IncludeModels()))
      out.push_back(NormalName(m.NameOf(r, r->nameOffset)));
    return out;
  };
  const std::vector<std::string> a = names(pair.a.model), b = names(pair.b.model);
  PropertyCheck check("$includemodel");
  check.Items(static_cast<int64_t>(a.size()));
  for (const std::string& n : a)
    if (std::find(b.begin(), b.end(), n) == b.end()) check.Differs(Quoted(n) + " is missing");
  for (const std::string& n : b)
    if (std::find(a.begin(), a.end(), n) == a.end()) check.Differs("extra " + Quoted(n));
  check.Into(report);
}

}  // namespace kw::diff
