// What a sequence carries beyond its animations: events (cycle, number or name, options), IK
// locks (and the model's autoplay locks), layers (sequence, flags, ramp cycles) and key values.
// With the designed shift, event and layer cycles are compared where the shift puts them.
#include <algorithm>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"
#include "modeldiff/SequenceList.h"

namespace kw::diff {
namespace {

std::string Rounded(double value, double step) {
  return Num(std::round(value / step) * step);
}

// The cycle a timing of A's sequence takes in B under the designed shift; the cycle itself
// without it.
using CycleMove = double (*)(double cycle, int32_t framesA);
double Unmoved(double cycle, int32_t) {
  return cycle;
}

// framesA: the frame count of A's first animation, which the cycles are moved by.
std::string EventsText(const LoadedModel& m, const Rec<SequenceRecord>& s, CycleMove move = Unmoved,
                       int32_t framesA = 0) {
  std::string text;
  for (const auto& e : All(m.Events(s))) {
    const std::string options(e->options, strnlen(e->options, sizeof e->options));
    // An event without a name has the offset 0, which would read the record's own bytes (its
    // cycle) as a name.
    const std::string name(e->eventNameOffset != 0 ? m.NameOf(e, e->eventNameOffset) : "");
    text += (text.empty() ? "" : "; ") + (name.empty() ? std::to_string(e->event) : Lower(name)) +
            " at cycle " + Rounded(move(e->cycle, framesA), 0.001) + " \"" + options + "\"";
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

std::string LayersText(const LoadedModel& m, const Rec<SequenceRecord>& s, CycleMove move = Unmoved,
                       int32_t framesA = 0) {
  auto sequences = All(m.Sequences());
  std::string text;
  for (const auto& l : All(m.AutoLayers(s))) {
    const bool known = l->sequence >= 0 && static_cast<size_t>(l->sequence) < sequences.size();
    // Pose-driven layers hold pose values, which no frame moves.
    auto at = [&](float c) {
      return Rounded((l->flags & kLayerPose) ? double{c} : move(c, framesA), 0.01);
    };
    text += (text.empty() ? "" : "; ") +
            (known ? Quoted(Lower(m.SequenceLabel(sequences[static_cast<size_t>(l->sequence)])))
                   : "sequence " + std::to_string(l->sequence)) +
            " flags " + std::to_string(l->flags) + " " + at(l->start) + " " + at(l->peak) + " " +
            at(l->tail) + " " + at(l->end);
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

// As Compare; with the designed shift (`shiftedA`, A's timings moved by it; empty without it)
// B must match the moved text, and a match that differs from A's own is the shift's.
void CompareShifted(PropertyCheck& check, PropertyCheck& shiftedCheck, const std::string& label,
                    const std::string& a, const std::string& shiftedA, const std::string& b) {
  if (shiftedA.empty()) return Compare(check, label, a, b);
  check.Item();
  if (shiftedA != b)
    return check.Differs(label + " " + b + ", not " + shiftedA +
                         " (A's moved with the designed shift)");
  if (a == b) return;
  shiftedCheck.Item();
  shiftedCheck.Differs(label + " " + b + ", not " + a);
}

int32_t FirstFrames(const LoadedModel& m, const Rec<SequenceRecord>& s) {
  Result<int> first = m.SequenceAnimation(s, 0, 0);
  if (!first) return 0;
  Result<Rec<AnimationRecord>> anim = m.Animation(*first);
  return anim ? (*anim)->frameCount : 0;
}

}  // namespace

void DiffSequenceDetails(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  Matched<std::string, Rec<SequenceRecord>> m =
      MatchByKey(SequencesByLabel(a), SequencesByLabel(b));
  PropertyCheck events("sequences: events"), locks("sequences: IK locks"),
      layers("sequences: layers"), keyValues("sequences: key values");
  PropertyCheck shiftedEvents("sequences: events at their frame numbers, one frame longer",
                              DiffKind::DesignedShift),
      shiftedLayers("sequences: layers moved with the frames", DiffKind::DesignedShift);
  Compare(locks, "autoplay locks", LocksText(a, All(a.IkAutoPlayLocks())),
          LocksText(b, All(b.IkAutoPlayLocks())));
  for (size_t i = 0; i < m.both.size(); ++i) {
    const auto& [p, q] = m.both[i];
    const std::string label = "sequence " + Quoted(m.bothKeys[i]);
    const int32_t framesA = FirstFrames(a, p);
    const bool shifted = Shifted(pair.options, framesA, FirstFrames(b, q));
    // The QC keeps an event's frame number, and the compiler divides it by the last frame of
    // the animation one frame longer; layers move with their frames.
    CompareShifted(events, shiftedEvents, label + " events", EventsText(a, p),
                   shifted ? EventsText(a, p, SameFrameCycle, framesA) : std::string(),
                   EventsText(b, q));
    Compare(locks, label + " locks", LocksText(a, All(a.IkLocks(p))),
            LocksText(b, All(b.IkLocks(q))));
    CompareShifted(layers, shiftedLayers, label + " layers", LayersText(a, p),
                   shifted ? LayersText(a, p, ShiftedCycle, framesA) : std::string(),
                   LayersText(b, q));
    Compare(keyValues, label + " key values", KeyValueWords(a, p), KeyValueWords(b, q));
  }
  for (const PropertyCheck* c :
       {&events, &locks, &layers, &keyValues, &shiftedEvents, &shiftedLayers})
    c->Into(report);
}

}  // namespace kw::diff
