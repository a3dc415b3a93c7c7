// `kilnworks decompile MODEL.mdl [MORE.mdl ...] -o DIR [--no-weights] [--keep-rotations]
// [--exact] [--jobs N]`: the Model Decompile tab without a window. One model writes into DIR;
// several write each into DIR/<model base name>/. The job's log goes to stderr as it grows. The
// QC names DIR by its absolute path; a DIR whose path holds a double quote or a control
// character cannot be named in a QC and is refused before it is made.
// --jobs sets the threads that write the files (default: one per core the process may run on,
// at most 8; one for a small model).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/cli/BatchDecompile.h"
#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/OutputFolder.h"
#include "common/Paths.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/job/QcPaths.h"
#include "decompiler/work/ThreadShare.h"
#include "decompiler/work/WorkerPool.h"

namespace kw::cli {
namespace {

// More threads than this only wait on each other.
constexpr long kMaxJobs = 64;

struct DecompileArguments {
  std::vector<std::string> models;
  std::string outputDirectory;
  int options = 0;
  unsigned threads = 0;  // 0: the job's default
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
    } else if (a == "--jobs" || a == "-j") {
      if (i + 1 >= args.size()) return a + " needs a number of threads";
      const std::string& n = args[++i];
      char* end = nullptr;
      const long jobs = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end != '\0' || jobs < 1 || jobs > kMaxJobs)
        return a + " takes a number from 1 to " + std::to_string(kMaxJobs) + ", not " + n;
      out.threads = static_cast<unsigned>(jobs);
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

bool DecompileOne(const std::string& model, const std::string& outputDirectory,
                  const DecompileArguments& parsed, const std::shared_ptr<ThreadShare>& share) {
  // A folder the QC cannot name is not made at all.
  if (Result<std::string> named = QcFolderOf(outputDirectory); !named) {
    std::fprintf(stderr, "decompile: %s\n", named.error().c_str());
    return false;
  }
  if (!MakeOutputFolder(outputDirectory, "decompile")) return false;
  ConsolePrompts prompts;
  DecompileJobParams params{model, outputDirectory, parsed.options, {}, parsed.threads};
  params.share = share;
  JobVerdict verdict = RunConsoleJob(DecompileWork(std::move(params)), prompts, stderr);
  return verdict.Succeeded();
}

}  // namespace

int RunDecompileCommand(const std::vector<std::string>& args) {
  if (IsBatchDecompile(args)) return RunBatchDecompile(args);
  DecompileArguments parsed;
  std::string problem = ParseArguments(args, parsed);
  if (!problem.empty()) {
    std::fprintf(stderr, "decompile: %s\n", problem.c_str());
    PrintUsage("decompile");
    return kExitUsage;
  }
  // The models of a list run one after another (each logs as it goes, and scripts read the
  // logs in the list's order), on one set of helper threads for the whole list.
  std::shared_ptr<ThreadShare> share;
  if (parsed.models.size() > 1) {
    const unsigned helpers =
        parsed.threads != 0 ? parsed.threads - 1 : WorkerPool::DefaultHelpers();
    if (helpers > 0) share = std::make_shared<ThreadShare>(helpers);
  }
  bool allSucceeded = true;
  for (const std::string& model : parsed.models) {
    std::string folder = parsed.outputDirectory;
    if (parsed.models.size() > 1)
      folder = JoinPath(folder, std::string(StripExtension(FileNamePart(model))));
    if (!DecompileOne(model, folder, parsed, share)) allSucceeded = false;
  }
  return allSucceeded ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
