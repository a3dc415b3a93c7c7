// `kilnworks diff A.mdl B.mdl [--json] [--strict] [--designed-shift]`: what differs between two
// compiled models, one line per differing property with its worst case, then the verdict line
// (or the whole report as JSON). --designed-shift allows what a decompile without exact frames
// changes by design (B's animations one frame longer with frame k at k + 1, texture v + 1) and
// reports it apart. Exit 0 when the models are the same, 1 when they differ, 2 on bad arguments
// or a model that cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "modeldiff/ModelDiff.h"
#include "modeldiff/ReportJson.h"

namespace kw::cli {

int RunDiffCommand(const std::vector<std::string>& args) {
  std::vector<std::string> models;
  bool json = false;
  DiffOptions options;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (a == "--strict") {
      options.strict = true;
    } else if (a == "--designed-shift") {
      options.designedShift = true;
    } else if ((a.size() > 1 && a[0] == '-') || a.empty()) {
      std::fprintf(stderr, "diff: %s\n",
                   a.empty() ? "an empty model path" : ("unknown option " + a).c_str());
      PrintUsage("diff");
      return kExitUsage;
    } else {
      models.push_back(a);
    }
  }
  if (models.size() != 2) {
    std::fprintf(stderr, "diff: %s\n",
                 models.size() < 2 ? "two models are needed" : "only two models can be compared");
    PrintUsage("diff");
    return kExitUsage;
  }
  Result<DiffReport> report = DiffModelFiles(models[0], models[1], options);
  if (!report) {
    std::fprintf(stderr, "diff: %s\n", report.error().c_str());
    return kExitUsage;
  }
  if (json) {
    std::fputs(ReportJson(*report).c_str(), stdout);
  } else {
    std::fputs(ReportLines(*report).c_str(), stdout);
    std::printf("verdict: %s\n", VerdictLine(*report).c_str());
  }
  return report->Verdict() == DiffVerdict::Differs ? kExitFailed : kExitOk;
}

}  // namespace kw::cli
