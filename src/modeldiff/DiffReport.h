// DiffReport: the outcome of a model diff. One PropertyDiff per property that differs, with its
// worst case ("animation \"run\"": "bone \"pelvis\" frame 12 position off by 3.2 units"), what
// was compared, and the verdict.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class DiffKind {
  Differs,     // the models mean something else
  Recomputed,  // what the compiler recomputes on every compile; a difference only when strict
  // What the default decompile changes by design (DiffOptions::designedShift); a difference only
  // when strict.
  DesignedShift,
};

struct PropertyDiff {
  std::string property;  // what differs: "bones: bind pose", "animation \"run\""
  std::string worst;     // its worst case, in words
  // The worst value (units, degrees, a share); nothing when the difference is not a number
  // (a name, a missing record).
  std::optional<double> amount;
  int64_t count = 1;  // the items that differ
  int64_t of = 0;     // the items compared; 0 when not counted
  DiffKind kind = DiffKind::Differs;
};

enum class DiffVerdict {
  Same,
  SameApartFromRecomputed,
  SameApartFromShift,
  SameApartFromShiftAndRecomputed,
  Differs
};

// "same", "same apart from what the compiler recomputes", "same apart from the designed
// one-frame shift", "same apart from the designed one-frame shift and what the compiler
// recomputes", "differs".
std::string_view VerdictWords(DiffVerdict verdict);

struct DiffReport {
  std::string pathA, pathB;
  bool strict = false;
  bool designedShift = false;  // the designed shift of the default decompile was allowed
  std::vector<PropertyDiff> properties;
  // What was compared, by name ("bones", "vertices", "animation frames"), with its count in A.
  std::vector<std::pair<std::string, int64_t>> compared;

  void Add(PropertyDiff diff) { properties.push_back(std::move(diff)); }
  void Compared(std::string what, int64_t count) { compared.emplace_back(std::move(what), count); }

  // Differs when any property differs (or, strict, was recomputed or shifted); otherwise the same
  // apart from the kinds of property that are left.
  DiffVerdict Verdict() const;
  // The properties that count against the verdict.
  int64_t DifferingCount() const;
  int64_t RecomputedCount() const;
  int64_t ShiftedCount() const;
};

// "<property>: <worst>[ (N of M)][ (recomputed by the compiler)| (the designed one-frame
// shift)]".
std::string PropertyLine(const PropertyDiff& diff, bool strict);
// Every property's line, the differing ones first, each ended by "\n".
std::string ReportLines(const DiffReport& report);
// "same", "same apart from what the compiler recomputes (N properties)", "same apart from the
// designed one-frame shift (N properties)", "same apart from the designed one-frame shift and
// what the compiler recomputes (N and M properties)", "differs in N properties: <first
// property>, ...".
std::string VerdictLine(const DiffReport& report);

}  // namespace kw
