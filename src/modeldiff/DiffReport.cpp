#include "modeldiff/DiffReport.h"

#include <algorithm>

namespace kw {
namespace {

bool Counts(const PropertyDiff& d, bool strict) {
  return d.kind == DiffKind::Differs || strict;
}

std::string Plural(int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string_view VerdictWords(DiffVerdict verdict) {
  switch (verdict) {
    case DiffVerdict::Same:
      return "same";
    case DiffVerdict::SameApartFromRecomputed:
      return "same apart from what the compiler recomputes";
    case DiffVerdict::SameApartFromShift:
      return "same apart from the designed one-frame shift";
    case DiffVerdict::SameApartFromShiftAndRecomputed:
      return "same apart from the designed one-frame shift and what the compiler recomputes";
    case DiffVerdict::Differs:
      break;
  }
  return "differs";
}

DiffVerdict DiffReport::Verdict() const {
  if (DifferingCount() > 0) return DiffVerdict::Differs;
  const bool shifted = ShiftedCount() > 0, recomputed = RecomputedCount() > 0;
  if (shifted)
    return recomputed ? DiffVerdict::SameApartFromShiftAndRecomputed
                      : DiffVerdict::SameApartFromShift;
  return recomputed ? DiffVerdict::SameApartFromRecomputed : DiffVerdict::Same;
}

int64_t DiffReport::DifferingCount() const {
  return std::count_if(properties.begin(), properties.end(),
                       [&](const PropertyDiff& d) { return Counts(d, strict); });
}

int64_t DiffReport::RecomputedCount() const {
  return std::count_if(properties.begin(), properties.end(),
                       [](const PropertyDiff& d) { return d.kind == DiffKind::Recomputed; });
}

int64_t DiffReport::ShiftedCount() const {
  return std::count_if(properties.begin(), properties.end(),
                       [](const PropertyDiff& d) { return d.kind == DiffKind::DesignedShift; });
}

std::string PropertyLine(const PropertyDiff& diff, bool strict) {
  std::string line = diff.property + ": " + diff.worst;
  if (diff.of > 0 && (diff.count > 1 || diff.of > 1))
    line += " (" + std::to_string(diff.count) + " of " + std::to_string(diff.of) + ")";
  else if (diff.count > 1)
    line += " (" + std::to_string(diff.count) + " cases)";
  if (diff.kind == DiffKind::Recomputed)
    line +=
        strict ? " (recomputed by the compiler, counted: strict)" : " (recomputed by the compiler)";
  if (diff.kind == DiffKind::DesignedShift)
    line += strict ? " (the designed one-frame shift, counted: strict)"
                   : " (the designed one-frame shift)";
  return line;
}

std::string ReportLines(const DiffReport& report) {
  std::string text;
  for (int pass = 0; pass < 2; ++pass)
    for (const PropertyDiff& d : report.properties)
      if (Counts(d, report.strict) == (pass == 0)) text += PropertyLine(d, report.strict) + "\n";
  return text;
}

std::string VerdictLine(const DiffReport& report) {
  const DiffVerdict verdict = report.Verdict();
  if (verdict == DiffVerdict::Same) return std::string(VerdictWords(verdict));
  if (verdict == DiffVerdict::SameApartFromRecomputed)
    return std::string(VerdictWords(verdict)) + " (" +
           Plural(report.RecomputedCount(), "property", "properties") + ")";
  if (verdict == DiffVerdict::SameApartFromShift)
    return std::string(VerdictWords(verdict)) + " (" +
           Plural(report.ShiftedCount(), "property", "properties") + ")";
  if (verdict == DiffVerdict::SameApartFromShiftAndRecomputed)
    return std::string(VerdictWords(verdict)) + " (" + std::to_string(report.ShiftedCount()) +
           " and " + Plural(report.RecomputedCount(), "property", "properties") + ")";
  std::string line = "differs in " + Plural(report.DifferingCount(), "property", "properties");
  std::string names;
  int shown = 0;
  for (const PropertyDiff& d : report.properties) {
    if (!Counts(d, report.strict)) continue;
    if (shown == 3) {
      names += ", ...";
      break;
    }
    names += (shown++ == 0 ? "" : ", ") + d.property;
  }
  return line + ": " + names;
}

}  // namespace kw
