// The round trip of compiled models: each is decompiled into a scratch folder, its QC compiled
// with studiomdl into a scratch game, and the compiled model compared with the original.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/JobControl.h"
#include "modeldiff/DiffOptions.h"
#include "modeldiff/DiffReport.h"
#include "tools/ToolCommand.h"

namespace kw {

enum class RoundTripOutcome {
  Same,
  SameApartFromRecomputed,
  SameApartFromShift,  // the designed one-frame shift of a decompile without exact frames
  SameApartFromShiftAndRecomputed,  // that and what the compiler recomputes
  Differs,
  CompilerRefused,  // studiomdl failed or wrote no model
  NotDecompiled,    // the decompile could not write a QC
  NotCompared,      // the compiled model cannot be read, the scratch folders cannot be made
  Stopped,
};

struct RoundTripVerdict {
  std::string model;  // the original's path
  RoundTripOutcome outcome = RoundTripOutcome::Same;
  std::string reason;                // for the failures: why; for "differs": the diff's line
  std::optional<DiffReport> report;  // when the models were compared
  std::string decompileProblems;     // the decompile's own failure verdict, when it had one
};

// "same", "same apart from what the compiler recomputes", "same apart from the designed
// one-frame shift", "same apart from the designed one-frame shift and what the compiler
// recomputes", "differs: <properties>", "the compiler refused the QC: <first error>", "not
// decompiled: <why>", "not compared: <why>".
std::string VerdictText(const RoundTripVerdict& verdict);
// "7 models: 5 same, 1 same apart from what the compiler recomputes, 1 differs".
std::string RoundTripSummary(const std::vector<RoundTripVerdict>& verdicts);
bool RoundTripPassed(const RoundTripVerdict& verdict);

struct RoundTripParams {
  std::vector<std::string> models;
  int decompileOptions = 0;  // kDecompileExactFrames, ...
  // Without kDecompileExactFrames in decompileOptions the comparison allows the designed shift
  // (DiffOptions::designedShift) whatever this says.
  DiffOptions diff;
  ToolCommand studiomdl;      // the program (and launcher); the arguments are added per model
  std::string gameDirectory;  // its gameinfo.txt is copied into each scratch game
  // Where the scratch folders go (one per model, kept); empty: a fresh folder of the system's
  // temporary folder, removed at the end.
  std::string scratchDirectory;
};

// The whole round trip as a job: the log tells each step; onVerdict sees each model's verdict
// as it is reached (on the job's thread). The job fails when a model does not come back the
// same (apart from what the compiler recomputes).
JobWork RoundTripWork(RoundTripParams params,
                      std::function<void(const RoundTripVerdict&)> onVerdict = {});

// One model, into `scratch` (made if missing).
RoundTripVerdict RoundTripOne(JobControl& control, const RoundTripParams& params,
                              const std::string& model, const std::string& scratch);

}  // namespace kw
