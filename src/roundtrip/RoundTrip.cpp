#include "roundtrip/RoundTrip.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/Paths.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/output/JobLog.h"
#include "modelcompile/StudiomdlRun.h"
#include "modeldiff/ModelDiff.h"
#include "roundtrip/ScratchFolder.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

RoundTripVerdict Verdict(const std::string& model, RoundTripOutcome outcome, std::string reason) {
  RoundTripVerdict v;
  v.model = model;
  v.outcome = outcome;
  v.reason = std::move(reason);
  return v;
}

// The differing properties, the first few with their worst case.
std::string DiffersText(const DiffReport& report) {
  std::string text;
  int shown = 0;
  for (const PropertyDiff& d : report.properties) {
    if (d.kind != DiffKind::Differs && !report.strict) continue;
    if (shown == 3) {
      text += "; and " + std::to_string(report.DifferingCount() - 3) + " more";
      break;
    }
    text += (shown++ == 0 ? "" : "; ") + PropertyLine(d, report.strict);
  }
  return text;
}

// The scratch game: a folder with the configured game's gameinfo.txt, nothing else, so that
// the compiler writes there and finds nothing of other runs.
Status MakeScratchGame(const std::string& gameDirectory, const fs::path& game) {
  std::error_code ec;
  fs::create_directories(game, ec);
  if (ec) return Fail(ErrorKind::Io, "cannot make " + game.string() + ": " + ec.message());
  std::optional<fs::path> info = FindIgnoringCase(gameDirectory, "gameinfo.txt");
  if (!info)
    return Fail(ErrorKind::NotFound, "the game folder " + gameDirectory + " has no gameinfo.txt");
  fs::copy_file(*info, game / "gameinfo.txt", fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail(ErrorKind::Io, "cannot copy " + info->string() + ": " + ec.message());
  return {};
}

}  // namespace

bool RoundTripPassed(const RoundTripVerdict& verdict) {
  switch (verdict.outcome) {
    case RoundTripOutcome::Same:
    case RoundTripOutcome::SameApartFromRecomputed:
    case RoundTripOutcome::SameApartFromShift:
    case RoundTripOutcome::SameApartFromShiftAndRecomputed:
      return true;
    default:
      return false;
  }
}

std::string VerdictText(const RoundTripVerdict& v) {
  switch (v.outcome) {
    case RoundTripOutcome::Same:
      return "same";
    case RoundTripOutcome::SameApartFromRecomputed:
      return "same apart from what the compiler recomputes";
    case RoundTripOutcome::SameApartFromShift:
      return "same apart from the designed one-frame shift";
    case RoundTripOutcome::SameApartFromShiftAndRecomputed:
      return "same apart from the designed one-frame shift and what the compiler recomputes";
    case RoundTripOutcome::Differs:
      return "differs: " + v.reason;
    case RoundTripOutcome::CompilerRefused:
      return "the compiler refused the QC: " + v.reason;
    case RoundTripOutcome::NotDecompiled:
      return "not decompiled: " + v.reason;
    case RoundTripOutcome::NotCompared:
      return "not compared: " + v.reason;
    case RoundTripOutcome::Stopped:
      break;
  }
  return "stopped";
}

std::string RoundTripSummary(const std::vector<RoundTripVerdict>& verdicts) {
  static const std::pair<RoundTripOutcome, const char*> kWords[] = {
      {RoundTripOutcome::Same, "same"},
      {RoundTripOutcome::SameApartFromRecomputed, "same apart from what the compiler recomputes"},
      {RoundTripOutcome::SameApartFromShift, "same apart from the designed one-frame shift"},
      {RoundTripOutcome::SameApartFromShiftAndRecomputed,
       "same apart from the designed one-frame shift and what the compiler recomputes"},
      {RoundTripOutcome::Differs, "differ"},
      {RoundTripOutcome::CompilerRefused, "refused by the compiler"},
      {RoundTripOutcome::NotDecompiled, "not decompiled"},
      {RoundTripOutcome::NotCompared, "not compared"},
      {RoundTripOutcome::Stopped, "stopped"}};
  std::map<RoundTripOutcome, int> counts;
  for (const RoundTripVerdict& v : verdicts) ++counts[v.outcome];
  std::string text =
      std::to_string(verdicts.size()) + (verdicts.size() == 1 ? " model" : " models");
  bool first = true;
  for (const auto& [outcome, words] : kWords) {
    if (counts[outcome] == 0) continue;
    text += (first ? ": " : ", ") + std::to_string(counts[outcome]) + " " + words;
    first = false;
  }
  return text;
}

RoundTripVerdict RoundTripOne(JobControl& control, const RoundTripParams& params,
                              const std::string& model, const std::string& scratch) {
  const fs::path root(scratch);
  const fs::path out = root / "decompiled";
  const fs::path game = root / "game";
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) return Verdict(model, RoundTripOutcome::NotCompared, "cannot make " + out.string());
  if (Status s = MakeScratchGame(params.gameDirectory, game); !s)
    return Verdict(model, RoundTripOutcome::NotCompared, s.error());

  control.Output("Decompiling " + model + " into " + out.string() + "\r\n");
  DecompileJobParams decompile{model, out.string(), params.decompileOptions, {}, 0, {}};
  decompile.stopRequested = [&control] { return control.StopRequested(); };
  JobLog log([&control](std::string_view text) { control.Output(text); });
  const DecompileJobResult decompiled = RunDecompileJob(decompile, log, control.JobPrompts());
  if (decompiled.stopped || control.StopRequested())
    return Verdict(model, RoundTripOutcome::Stopped, "stopped");
  const fs::path qc = out / kQcName;
  if (!decompiled.completed || !fs::exists(qc))
    return Verdict(model, RoundTripOutcome::NotDecompiled, "the decompile wrote no QC");
  std::string decompileProblems;
  if (!decompiled.Succeeded()) decompileProblems = decompiled.outcome.FailureText();

  ToolCommand command = params.studiomdl;
  command.AddWords(" -game");
  command.AddQuoted(game.string());
  command.AddWords(" -nop4");
  command.AddQuoted(qc.string());
  const JobVerdict compiled = StudiomdlWork(command, game.string(), qc.string())(control);
  if (control.StopRequested()) return Verdict(model, RoundTripOutcome::Stopped, "stopped");
  if (!compiled.Succeeded())
    return Verdict(model, RoundTripOutcome::CompilerRefused, compiled.text);
  const std::string modelName = QcModelName(ReadText(qc));
  std::optional<fs::path> rebuilt = FindIgnoringCase(game / "models", modelName);
  if (!rebuilt)
    return Verdict(model, RoundTripOutcome::CompilerRefused,
                   "no models/" + modelName + " was written");

  DiffOptions diff = params.diff;
  diff.designedShift = (params.decompileOptions & kDecompileExactFrames) == 0;
  Result<DiffReport> report = DiffModelFiles(model, rebuilt->string(), diff);
  if (!report) return Verdict(model, RoundTripOutcome::NotCompared, report.error());
  RoundTripVerdict v;
  v.model = model;
  v.decompileProblems = decompileProblems;
  switch (report->Verdict()) {
    case DiffVerdict::Same:
      v.outcome = RoundTripOutcome::Same;
      break;
    case DiffVerdict::SameApartFromRecomputed:
      v.outcome = RoundTripOutcome::SameApartFromRecomputed;
      break;
    case DiffVerdict::SameApartFromShift:
      v.outcome = RoundTripOutcome::SameApartFromShift;
      break;
    case DiffVerdict::SameApartFromShiftAndRecomputed:
      v.outcome = RoundTripOutcome::SameApartFromShiftAndRecomputed;
      break;
    case DiffVerdict::Differs:
      v.outcome = RoundTripOutcome::Differs;
      v.reason = DiffersText(*report);
      break;
  }
  control.Output(ReportLines(*report));
  v.report = std::move(*report);
  return v;
}

JobWork RoundTripWork(RoundTripParams params,
                      std::function<void(const RoundTripVerdict&)> onVerdict) {
  return [params = std::move(params), onVerdict = std::move(onVerdict)](JobControl& control) {
    Result<ScratchFolder> scratch = ScratchFolder::Make(params.scratchDirectory);
    if (!scratch) return JobVerdict::Failure(scratch.error());
    std::vector<RoundTripVerdict> verdicts;
    std::map<std::string, int> seen;
    for (const std::string& model : params.models) {
      // Each model gets a folder of its own, named after it (and numbered when names repeat).
      std::string base(StripExtension(FileNamePart(model)));
      if (base.empty()) base = "model";
      const int n = seen[base]++;
      const fs::path folder =
          scratch->path() / (n == 0 ? base : base + "-" + std::to_string(n + 1));
      RoundTripVerdict v = RoundTripOne(control, params, model, folder.string());
      control.Output(model + ": " + VerdictText(v) + "\r\n");
      if (onVerdict) onVerdict(v);
      const bool stopped = v.outcome == RoundTripOutcome::Stopped;
      verdicts.push_back(std::move(v));
      if (stopped) return JobVerdict::Stop("the round trip was stopped");
    }
    const std::string summary = RoundTripSummary(verdicts);
    for (const RoundTripVerdict& v : verdicts)
      if (!RoundTripPassed(v)) return JobVerdict::Failure(summary);
    return JobVerdict::Success(summary);
  };
}

}  // namespace kw
