#include "decompiler/job/DecompileJob.h"

#include "common/Format.h"
#include "common/Paths.h"
#include "common/ReplacingFile.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/mesh/ExportMeshes.h"
#include "decompiler/phy/ExportCollision.h"
#include "decompiler/qc/DecompiledQc.h"

namespace kw {
namespace {

// Counts the error boxes a job shows on the way, so that the command line can tell a complete
// decompile from one that went on past a failure.
class CountingPrompts : public Prompts {
 public:
  explicit CountingPrompts(Prompts& target) : target_(target) {}
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons buttons) override {
    if (icon == PromptIcon::Error) ++errors;
    return target_.Show(text, title, icon, buttons);
  }
  int errors = 0;

 private:
  Prompts& target_;
};

}  // namespace

DecompileJobResult RunDecompileJob(const DecompileJobParams& params, JobLog& log,
                                   Prompts& prompts) {
  CountingPrompts counted(prompts);
  DecompileJobResult result;
  auto finish = [&] {
    result.errorMessages = counted.errors;
    return result;
  };

  Result<LoadedModel> loaded = params.mdlPath.empty()
                                   ? Result<LoadedModel>(Fail(kUnableToLoadModel))
                                   : LoadModel(params.mdlPath, params.files);
  if (!loaded) {
    // The model itself was read when only its strip file is missing.
    if (loaded.kind() == ErrorKind::Companion)
      log.AppendLog(StrPrintf("Loaded model %s\r\n", params.mdlPath.c_str()));
    counted.Tell(loaded.error(), "Error", PromptIcon::Error);
    return finish();
  }
  const LoadedModel& model = *loaded;
  log.AppendLog(StrPrintf("Loaded model %s\r\n", params.mdlPath.c_str()));
  if (model.Header().bodyPartCount != 0)
    log.AppendLog(StrPrintf("Loaded Vertices %s\r\n", model.StripPath().c_str()));

  // What a killed decompile into this folder left half-written goes before anything is written.
  RemoveStaleTemporaries(params.outputDirectory);
  DecompileContext context{model, params.mdlPath, params.outputDirectory, params.options, log};
  context.stopRequested = params.stopRequested;
  context.threads = params.threads;
  const std::optional<std::string> collision = FindCollisionFile(params.mdlPath, model.Files());
  result.outputBudget =
      OutputBudgetBytes(InputBytesOf(model, collision.value_or("")), params.budget);
  context.outputBudget = std::make_shared<ByteBudget>(result.outputBudget);
  auto noteOutput = [&] { result.outputBytes = context.outputBudget->used.load(); };

  std::string qcPath =
      JoinPath(params.outputDirectory, context.names.FileFor("qc", kQcName, kQcName));
  Result<std::unique_ptr<TextWriter>> qcFile = TextWriter::Create(qcPath);
  if (!qcFile) {
    counted.Tell(StrPrintf("Unable to open qc file\"%s\"", qcPath.c_str()), "File Error",
                 PromptIcon::Error);
    return finish();
  }
  TextWriter& qc = **qcFile;
  qc.ShareBudget(context.outputBudget);
  log.AppendLog(StrPrintf("Creating %s\r\n", qcPath.c_str()));

  qc.Printf("$cd \"%s\"\n", params.outputDirectory.c_str());
  qc.Printf("$modelname \"%s\"\n", std::string(model.ModelName()).c_str());
  context.LogNameChanges();
  auto stopHere = [&] { return params.stopRequested && params.stopRequested(); };
  if (model.Header().bodyPartCount != 0 && !stopHere()) ExportMeshes(context, counted, qc);
  context.LogNameChanges();
  // Also for a model without sequences: its materials, hit boxes and the rest are still needed,
  // and the compiler wants a sequence.
  if (!stopHere()) WriteDecompiledQc(context, qc);
  context.LogNameChanges();
  if (!stopHere()) ExportCollisionModel(context, qc);
  context.LogNameChanges();
  if (stopHere()) {
    result.stopped = true;
    noteOutput();
    return finish();
  }
  result.problems = context.problemsReported;

  const Status closed = qc.Close();
  noteOutput();
  if (!closed) {
    counted.Tell(closed.error(), "File Error", PromptIcon::Error);
    return finish();
  }
  log.AppendLog(kCompletedDumpingModel);
  result.completed = true;
  return finish();
}

}  // namespace kw

namespace kw {

JobWork DecompileWork(DecompileJobParams params) {
  return [params = std::move(params)](JobControl& control) mutable {
    params.stopRequested = [&control] { return control.StopRequested(); };
    JobLog log([&control](std::string_view text) { control.Output(text); });
    DecompileJobResult result = RunDecompileJob(params, log, control.JobPrompts());
    if (result.stopped) return JobVerdict::Stop("the decompile was stopped");
    if (result.Succeeded())
      return JobVerdict::Success("Decompiled " + params.mdlPath + " into " +
                                 params.outputDirectory);
    if (!result.completed)
      return JobVerdict::Failure("the decompile of " + params.mdlPath + " ended early");
    return JobVerdict::Failure(
        StrPrintf("%d damaged record(s) skipped or file(s) not written, %d error message(s)",
                  result.problems, result.errorMessages));
  };
}

}  // namespace kw
