// `kilnworks decompile MODEL.mdl [MORE.mdl ...] -o DIR [--no-weights] [--keep-rotations]
// [--exact] [--jobs N]`: the Model Decompile tab without a window. One model writes into DIR;
// several write each into DIR/<model base name>/. The job's log goes to stdout as it grows. The
// QC names DIR by its absolute path; a DIR whose path holds a double quote or a control
// character cannot be named in a QC and is refused before it is made.
// --jobs sets the threads that write the files (default: one per core the process may run on,
// at most 8; one for a small model).
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/cli/BatchDecompile.h"
#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/DecompileChoices.h"
#include "app/cli/JobOnThisThread.h"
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
constexpr int64_t kMaxJobs = 64;

struct DecompileArguments {
  std::vector<std::string> models;
  std::string outputDirectory;
  int options = 0;
  unsigned threads = 0;  // 0: the job's default
};

// What the table cannot say of a list of models. Empty error text on success.
std::string ReadArguments(const ParsedArgs& args, DecompileArguments& out) {
  out.models = args.Operands();
  out.outputDirectory = args.Value("-o");
  out.options = DecompileChoicesOf(args);
  const int64_t jobs = args.Number("--jobs");
  if (jobs > kMaxJobs)
    return std::string("--jobs takes a whole number from 1 to ") + std::to_string(kMaxJobs) +
           " for models named one by one, not " + std::to_string(jobs);
  out.threads = static_cast<unsigned>(jobs);  // 0 to kMaxJobs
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
  JobVerdict verdict = RunJobOnThisThread(DecompileWork(std::move(params)), prompts);
  return verdict.Succeeded();
}

}  // namespace

int RunDecompileCommand(const std::vector<std::string>& args) {
  ParsedArgs options;
  if (std::optional<int> done = ReadCommandLine("decompile", args, options)) return *done;
  if (IsBatchDecompile(options)) return RunBatchDecompile(options);
  DecompileArguments parsed;
  if (std::string problem = ReadArguments(options, parsed); !problem.empty())
    return ReportUsageError("decompile", problem);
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
