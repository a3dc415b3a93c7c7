// The report's verdict, lines and JSON: what counts against the verdict with and without
// strict, the order of the lines, and a JSON text that holds every property.
#include <gtest/gtest.h>

#include "modeldiff/DiffReport.h"
#include "modeldiff/ReportJson.h"

namespace kw {
namespace {

PropertyDiff Property(const char* name, DiffKind kind, std::optional<double> amount = {}) {
  PropertyDiff d;
  d.property = name;
  d.worst = "worst of " + std::string(name);
  d.kind = kind;
  d.amount = amount;
  return d;
}

struct VerdictCase {
  std::vector<DiffKind> kinds;
  bool strict;
  DiffVerdict verdict;
  const char* line;
};

TEST(DiffReport, VerdictCountsRecomputedOnlyWhenStrict) {
  const VerdictCase cases[] = {
      {{}, false, DiffVerdict::Same, "same"},
      {{}, true, DiffVerdict::Same, "same"},
      {{DiffKind::Recomputed},
       false,
       DiffVerdict::SameApartFromRecomputed,
       "same apart from what the compiler recomputes (1 property)"},
      {{DiffKind::Recomputed}, true, DiffVerdict::Differs, "differs in 1 property: p0"},
      {{DiffKind::DesignedShift, DiffKind::DesignedShift},
       false,
       DiffVerdict::SameApartFromShift,
       "same apart from the designed one-frame shift (2 properties)"},
      {{DiffKind::DesignedShift, DiffKind::Recomputed},
       false,
       DiffVerdict::SameApartFromShiftAndRecomputed,
       "same apart from the designed one-frame shift and what the compiler recomputes (1 and 1 "
       "property)"},
      {{DiffKind::Recomputed, DiffKind::DesignedShift},
       true,
       DiffVerdict::Differs,
       "differs in 2 properties: p0, p1"},
      {{DiffKind::DesignedShift, DiffKind::Differs},
       false,
       DiffVerdict::Differs,
       "differs in 1 property: p1"},
      {{DiffKind::Recomputed, DiffKind::Differs},
       false,
       DiffVerdict::Differs,
       "differs in 1 property: p1"},
      {{DiffKind::Differs, DiffKind::Differs, DiffKind::Differs, DiffKind::Differs},
       false,
       DiffVerdict::Differs,
       "differs in 4 properties: p0, p1, p2, ..."},
  };
  const char* names[] = {"p0", "p1", "p2", "p3"};
  for (const VerdictCase& c : cases) {
    DiffReport r;
    r.strict = c.strict;
    for (size_t i = 0; i < c.kinds.size(); ++i) r.Add(Property(names[i], c.kinds[i]));
    EXPECT_EQ(r.Verdict(), c.verdict) << c.line;
    EXPECT_EQ(VerdictLine(r), c.line);
  }
}

TEST(DiffReport, LinesPutDifferencesBeforeRecomputed) {
  DiffReport r;
  r.Add(Property("uv", DiffKind::DesignedShift));
  r.Add(Property("boxes", DiffKind::Recomputed));
  PropertyDiff bones = Property("bones", DiffKind::Differs, 3.2);
  bones.count = 2;
  bones.of = 53;
  r.Add(bones);
  EXPECT_EQ(ReportLines(r),
            "bones: worst of bones (2 of 53)\n"
            "uv: worst of uv (the designed one-frame shift)\n"
            "boxes: worst of boxes (recomputed by the compiler)\n");
  r.strict = true;
  EXPECT_EQ(ReportLines(r),
            "uv: worst of uv (the designed one-frame shift, counted: strict)\n"
            "boxes: worst of boxes (recomputed by the compiler, counted: strict)\n"
            "bones: worst of bones (2 of 53)\n");
}

TEST(DiffReport, JsonHoldsEveryPropertyEscaped) {
  DiffReport r;
  r.pathA = "a \"quoted\".mdl";
  r.pathB = "b\\c.mdl";
  r.Compared("bones", 3);
  r.Add(Property("animation \"run\"", DiffKind::Differs, 3.25));
  r.Add(Property("boxes", DiffKind::Recomputed));
  const std::string j = ReportJson(r);
  EXPECT_NE(j.find("\"a\": \"a \\\"quoted\\\".mdl\""), std::string::npos) << j;
  EXPECT_NE(j.find("\"b\": \"b\\\\c.mdl\""), std::string::npos) << j;
  EXPECT_NE(j.find("\"verdict\": \"differs\""), std::string::npos) << j;
  EXPECT_NE(j.find("\"bones\": 3"), std::string::npos) << j;
  EXPECT_NE(
      j.find("{\"property\": \"animation \\\"run\\\"\", \"worst\": \"worst of animation "
             "\\\"run\\\"\", \"amount\": 3.25, \"count\": 1, \"of\": 0, \"kind\": \"differs\"}"),
      std::string::npos)
      << j;
  EXPECT_NE(
      j.find("\"amount\": null, \"count\": 1, \"of\": 0, \"kind\": \"recomputed by the compiler\""),
      std::string::npos)
      << j;
}

}  // namespace
}  // namespace kw
