// Flexes: the descriptors (by name), the controllers (type, range), the rules evaluated on a few
// sample controller settings, the eyeballs and the mouths.
#include <algorithm>
#include <functional>

#include "modeldiff/DiffSections.h"
#include "modeldiff/FlexRules.h"
#include "modeldiff/ModelParts.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

constexpr int kSamples = 4;

// A setting of the named controller for sample s, the same on both sides: a fraction of its
// range taken from its name.
double SampleFraction(std::string_view name, int s) {
  const size_t h = std::hash<std::string>{}(Lower(name) + "#" + std::to_string(s));
  return static_cast<double>(h % 1000) / 999.0;
}

std::vector<std::pair<std::string, Rec<FlexControllerRecord>>> Controllers(const LoadedModel& m) {
  std::vector<std::pair<std::string, Rec<FlexControllerRecord>>> out;
  for (const auto& c : All(m.FlexControllers()))
    out.emplace_back(std::string(m.NameOf(c, c->nameOffset)), c);
  return out;
}

std::map<std::string, std::pair<float, float>> Ranges(const LoadedModel& m) {
  std::map<std::string, std::pair<float, float>> out;
  for (const auto& [name, c] : Controllers(m)) out[name] = {c->min, c->max};
  return out;
}

void DiffRules(const DiffPair& pair, PropertyCheck& check) {
  const auto ranges = Ranges(pair.a.model);
  for (int s = 0; s < kSamples; ++s) {
    auto value = [&](std::string_view name) {
      auto r = ranges.find(std::string(name));
      if (r == ranges.end()) return 0.0;  // a controller only B has rests at 0
      return r->second.first + SampleFraction(name, s) * (r->second.second - r->second.first);
    };
    const auto wa = EvaluateFlexRules(pair.a.model, value);
    const auto wb = EvaluateFlexRules(pair.b.model, value);
    for (const auto& [desc, w] : wa) {
      check.Item();
      auto found = wb.find(desc);
      const double other = found == wb.end() ? 0.0 : found->second;
      if (found == wb.end() && s == 0)
        check.Differs("flex " + Quoted(desc) + " has no rule");
      else if (!ValueNear(w, other, 0.001))
        check.Off(std::fabs(w - other), "flex " + Quoted(desc) + " weighs " + Num(other) +
                                            ", not " + Num(w) + " at sample setting " +
                                            std::to_string(s + 1));
    }
    if (s == 0)
      for (const auto& [desc, w] : wb)
        if (!wa.count(desc)) check.Differs("extra rule for flex " + Quoted(desc));
  }
}

std::string EyeText(const LoadedModel& m, const Rec<EyeballRecord>& e) {
  return Quoted(m.NameOf(e, e->nameOffset)) + " on bone " + BoneLabel(m, e->bone) + " at " +
         Point(ToVec(e->origin)) + " radius " + Num(e->radius) + " z offset " + Num(e->zOffset) +
         " iris scale " + Num(e->irisScale) + " material " +
         Quoted(NormalName(m.TextureName(e->texture)));
}

}  // namespace

void DiffFlexes(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  auto descs = [](const LoadedModel& m) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < m.Header().flexDescCount; ++i)
      out.emplace_back(std::string(m.FlexDescName(i)), i);
    return out;
  };
  report.Compared("flex descriptors", a.Header().flexDescCount);
  PropertyCheck names("flex descriptors"), controllers("flex controllers"), rules("flex rules");
  Matched<std::string, int> md = MatchByKey(descs(a), descs(b));
  names.Items(a.Header().flexDescCount);
  CountUnmatched(md, names, "flex", [](const std::string& n) { return Quoted(n); });
  auto mc = MatchByKey(Controllers(a), Controllers(b));
  controllers.Items(a.Header().flexControllerCount);
  CountUnmatched(mc, controllers, "controller", [](const std::string& n) { return Quoted(n); });
  for (size_t i = 0; i < mc.both.size(); ++i) {
    const auto &x = mc.both[i].first, &y = mc.both[i].second;
    if (Lower(a.NameOf(x, x->typeOffset)) != Lower(b.NameOf(y, y->typeOffset)) ||
        !ValueNear(x->min, y->min) || !ValueNear(x->max, y->max))
      controllers.Differs("controller " + Quoted(mc.bothKeys[i]) + " " +
                          Quoted(b.NameOf(y, y->typeOffset)) + " " + Num(y->min) + " to " +
                          Num(y->max) + ", not " + Quoted(a.NameOf(x, x->typeOffset)) + " " +
                          Num(x->min) + " to " + Num(x->max));
  }
  DiffRules(pair, rules);
  for (const PropertyCheck* c : {&names, &controllers, &rules}) c->Into(report);
}

void DiffEyesAndMouths(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  PropertyCheck unused("body parts"), eyes("eyeballs"), mouths("mouths");
  for (const PairedModel& m : PairModels(a, b, unused)) {
    auto ea = All(a.Eyeballs(m.a)), eb = All(b.Eyeballs(m.b));
    eyes.Items(static_cast<int64_t>(ea.size()));
    if (ea.size() != eb.size())
      eyes.Differs(m.label + " has " + std::to_string(eb.size()) + " eyeballs, not " +
                   std::to_string(ea.size()));
    for (size_t k = 0; k < std::min(ea.size(), eb.size()); ++k) {
      const std::string x = EyeText(a, ea[k]), y = EyeText(b, eb[k]);
      if (x != y) eyes.Differs(m.label + " eyeball " + y + ", not " + x);
    }
  }
  auto ma = All(a.Mouths()), mb = All(b.Mouths());
  mouths.Items(static_cast<int64_t>(ma.size()));
  if (ma.size() != mb.size())
    mouths.Differs(std::to_string(mb.size()) + " mouths, not " + std::to_string(ma.size()));
  for (size_t k = 0; k < std::min(ma.size(), mb.size()); ++k) {
    const std::string x = BoneLabel(a, ma[k]->bone) + " " + Point(ToVec(ma[k]->forward)) +
                          " flex " + Quoted(a.FlexDescName(ma[k]->flexDesc));
    const std::string y = BoneLabel(b, mb[k]->bone) + " " + Point(ToVec(mb[k]->forward)) +
                          " flex " + Quoted(b.FlexDescName(mb[k]->flexDesc));
    if (x != y) mouths.Differs("mouth " + std::to_string(k + 1) + " " + y + ", not " + x);
  }
  eyes.Into(report);
  mouths.Into(report);
}

}  // namespace kw::diff
