// What a sequence carries beyond its animations: events (cycle, number or name, options), IK
// locks (and the model's autoplay locks), layers (sequence, flags, ramp cycles) and key values.
#include <algorithm>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"
#include "modeldiff/SequenceList.h"

namespace kw::diff {
namespace {

std::string Rounded(float value, float step) {
  return Num(std::round(value / step) * step);
}

std::string EventsText(const LoadedModel& m, const Rec<SequenceRecord>& s) {
  std::string text;
  for (const auto& e : All(m.Events(s))) {
    const std::string options(e->options, strnlen(e->options, sizeof e->options));
    const std::string name(m.NameOf(e, e->eventNameOffset));
    text += (text.empty() ? "" : "; ") + (name.empty() ? std::to_string(e->event) : Lower(name)) +
            " at cycle " + Rounded(e->cycle, 0.001f) + " \"" + options + "\"";
  }
  return text.empty() ? "none" : text;
}

std::string ChainName(const LoadedModel& m, int32_t chain) {
  auto chains = All(m.IkChains());
  if (chain < 0 || static_cast<size_t>(chain) >= chains.size())
    return "chain " + std::to_string(chain);
  const auto& c = chains[static_cast<size_t>(chain)];
  return Quoted(m.NameOf(c, c->nameOffset));
}

std::string LocksText(const LoadedModel& m, const std::vector<Rec<IkLockRecord>>& locks) {
  std::string text;
  for (const auto& l : locks)
    text += (text.empty() ? "" : "; ") + ChainName(m, l->chain) + " " +
            Rounded(l->positionWeight, 0.001f) + " " + Rounded(l->localRotationWeight, 0.001f);
  return text.empty() ? "none" : text;
}

std::string LayersText(const LoadedModel& m, const Rec<SequenceRecord>& s) {
  auto sequences = All(m.Sequences());
  std::string text;
  for (const auto& l : All(m.AutoLayers(s))) {
    const bool known = l->sequence >= 0 && static_cast<size_t>(l->sequence) < sequences.size();
    text += (text.empty() ? "" : "; ") +
            (known ? Quoted(Lower(m.SequenceLabel(sequences[static_cast<size_t>(l->sequence)])))
                   : "sequence " + std::to_string(l->sequence)) +
            " flags " + std::to_string(l->flags) + " " + Rounded(l->start, 0.01f) + " " +
            Rounded(l->peak, 0.01f) + " " + Rounded(l->tail, 0.01f) + " " + Rounded(l->end, 0.01f);
  }
  return text.empty() ? "none" : text;
}

std::string KeyValueWords(const LoadedModel& m, const Rec<SequenceRecord>& s) {
  Result<std::optional<std::string_view>> kv = m.SequenceKeyValueText(s);
  if (!kv || !kv->has_value()) return "none";
  std::string words = "\"";  // built from the left: gcc 12 at -O3 warns on "x" + string&&
  words += KeyValueTokens(**kv);
  words += '"';
  return words;
}

void Compare(PropertyCheck& check, const std::string& label, const std::string& a,
             const std::string& b) {
  check.Item();
  if (a != b) check.Differs(label + " " + b + ", not " + a);
}

}  // namespace

void DiffSequenceDetails(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  Matched<std::string, Rec<SequenceRecord>> m =
      MatchByKey(SequencesByLabel(a), SequencesByLabel(b));
  PropertyCheck events("sequences: events"), locks("sequences: IK locks"),
      layers("sequences: layers"), keyValues("sequences: key values");
  Compare(locks, "autoplay locks", LocksText(a, All(a.IkAutoPlayLocks())),
          LocksText(b, All(b.IkAutoPlayLocks())));
  for (size_t i = 0; i < m.both.size(); ++i) {
    const auto& [p, q] = m.both[i];
    const std::string label = "sequence " + Quoted(m.bothKeys[i]);
    Compare(events, label + " events", EventsText(a, p), EventsText(b, q));
    Compare(locks, label + " locks", LocksText(a, All(a.IkLocks(p))),
            LocksText(b, All(b.IkLocks(q))));
    Compare(layers, label + " layers", LayersText(a, p), LayersText(b, q));
    Compare(keyValues, label + " key values", KeyValueWords(a, p), KeyValueWords(b, q));
  }
  for (const PropertyCheck* c : {&events, &locks, &layers, &keyValues}) c->Into(report);
}

}  // namespace kw::diff
