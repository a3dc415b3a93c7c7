// `kilnworks decompile MODEL.mdl [MORE.mdl ...] -o DIR [--no-weights] [--keep-rotations]
// [--exact]`: the Model Decompile tab without a window. One model writes into DIR; several write
// each into DIR/<model base name>/. The job's log goes to stderr as it grows.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/OutputFolder.h"
#include "common/Paths.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileJob.h"

namespace kw::cli {
namespace {

constexpr const char* kUsage =
    "Usage: kilnworks decompile MODEL.mdl [MORE.mdl ...] -o DIR [--no-weights] "
    "[--keep-rotations] [--exact]\n";

struct DecompileArguments {
  std::vector<std::string> models;
  std::string outputDirectory;
  int options = 0;
};

// Empty error text on success.
std::string ParseArguments(const std::vector<std::string>& args, DecompileArguments& out) {
  bool haveOutput = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
      if (haveOutput) return "-o is given twice";
      if (i + 1 >= args.size() || args[i + 1].empty()) return "-o needs a folder";
      out.outputDirectory = args[++i];
      haveOutput = true;
    } else if (a == "--no-weights") {
      out.options |= kDecompileNoWeights;
    } else if (a == "--keep-rotations") {
      out.options |= kDecompileKeepRotations;
    } else if (a == "--exact") {
      out.options |= kDecompileExactFrames;
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else if (a.empty()) {
      return "an empty model path";
    } else {
      out.models.push_back(a);
    }
  }
  if (out.models.empty()) return "no model given";
  if (!haveOutput) return "no output folder given (-o DIR)";
  if (out.models.size() > 1) {
    // Each model gets a folder named after it; two of the same name would overwrite each other.
    std::set<std::string> seen;
    for (const std::string& model : out.models) {
      std::string base(StripExtension(FileNamePart(model)));
      if (base.empty()) return "cannot name a folder after " + model;
      if (!seen.insert(base).second) return "two models share the base name " + base;
    }
  }
  return {};
}

bool DecompileOne(const std::string& model, const std::string& outputDirectory, int options) {
  if (!MakeOutputFolder(outputDirectory, "decompile")) return false;
  ConsolePrompts prompts;
  JobVerdict verdict = RunConsoleJob(
      DecompileWork(DecompileJobParams{model, outputDirectory, options, {}}), prompts, stderr);
  return verdict.Succeeded();
}

}  // namespace

int RunDecompileCommand(const std::vector<std::string>& args) {
  DecompileArguments parsed;
  std::string problem = ParseArguments(args, parsed);
  if (!problem.empty()) {
    std::fprintf(stderr, "decompile: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
  }
  bool allSucceeded = true;
  for (const std::string& model : parsed.models) {
    std::string folder = parsed.outputDirectory;
    if (parsed.models.size() > 1)
      folder = JoinPath(folder, std::string(StripExtension(FileNamePart(model))));
    if (!DecompileOne(model, folder, parsed.options)) allSucceeded = false;
  }
  return allSucceeded ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
