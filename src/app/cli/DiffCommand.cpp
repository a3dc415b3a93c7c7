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
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("diff", args, parsed)) return *done;
  DiffOptions options;
  options.strict = parsed.Has("--strict");
  options.designedShift = parsed.Has("--designed-shift");
  const std::vector<std::string>& models = parsed.Operands();
  Result<DiffReport> report = DiffModelFiles(models[0], models[1], options);
  if (!report) {
    std::fprintf(stderr, "diff: %s\n", report.error().c_str());
    return kExitUsage;
  }
  if (parsed.Has("--json")) {
    std::fputs(ReportJson(*report).c_str(), stdout);
  } else {
    std::fputs(ReportLines(*report).c_str(), stdout);
    std::printf("verdict: %s\n", VerdictLine(*report).c_str());
  }
  return report->Verdict() == DiffVerdict::Differs ? kExitFailed : kExitOk;
}

}  // namespace kw::cli
