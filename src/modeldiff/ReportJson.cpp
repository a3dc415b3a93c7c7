#include "modeldiff/ReportJson.h"

#include <cmath>
#include <cstdio>

#include "common/Format.h"

namespace kw {
namespace {

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string_view KindWords(DiffKind kind) {
  switch (kind) {
    case DiffKind::Recomputed:
      return "recomputed by the compiler";
    case DiffKind::DesignedShift:
      return "the designed one-frame shift";
    case DiffKind::Differs:
      break;
  }
  return "differs";
}

}  // namespace

std::string ReportJson(const DiffReport& report) {
  std::string j =
      "{\n  \"a\": " + JsonString(report.pathA) + ",\n  \"b\": " + JsonString(report.pathB) +
      ",\n  \"strict\": " + (report.strict ? "true" : "false") +
      ",\n  \"verdict\": " + JsonString(VerdictWords(report.Verdict())) +
      ",\n  \"differing\": " + std::to_string(report.DifferingCount()) +
      ",\n  \"recomputed\": " + std::to_string(report.RecomputedCount()) +
      ",\n  \"designedShift\": " + (report.designedShift ? "true" : "false") +
      ",\n  \"shifted\": " + std::to_string(report.ShiftedCount()) + ",\n  \"compared\": {";
  for (size_t i = 0; i < report.compared.size(); ++i)
    j += std::string(i == 0 ? "\n" : ",\n") + "    " + JsonString(report.compared[i].first) + ": " +
         std::to_string(report.compared[i].second);
  j += report.compared.empty() ? "},\n" : "\n  },\n";
  j += "  \"properties\": [";
  for (size_t i = 0; i < report.properties.size(); ++i) {
    const PropertyDiff& d = report.properties[i];
    j += std::string(i == 0 ? "\n" : ",\n") + "    {\"property\": " + JsonString(d.property) +
         ", \"worst\": " + JsonString(d.worst) +
         ", \"amount\": " + (d.amount ? JsonNumber(*d.amount) : std::string("null")) +
         ", \"count\": " + std::to_string(d.count) + ", \"of\": " + std::to_string(d.of) +
         ", \"kind\": " + JsonString(KindWords(d.kind)) + "}";
  }
  j += report.properties.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return j;
}

}  // namespace kw
