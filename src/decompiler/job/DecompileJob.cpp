#include "decompiler/job/DecompileJob.h"

#include <filesystem>
#include <system_error>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/ReplacingFile.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/job/QcPaths.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/mesh/ExportMeshes.h"
#include "decompiler/output/DecompileOutput.h"
#include "decompiler/phy/ExportCollision.h"
#include "decompiler/qc/DecompiledQc.h"
#include "decompiler/work/JobThreads.h"

namespace kw {
namespace {

// A message of the loader (lines parted by "\n") as lines of the log.
void LogLines(JobLog& log, const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  log.AppendLog(lines + "\r\n");
}

// The model, or when only its strip file is missing or damaged, the model without meshes: its
// QC, skeleton and animations are still written. Logs why the meshes are left out.
Result<LoadedModel> LoadForJob(const std::string& mdlPath,
                               const std::shared_ptr<const ModelFileSource>& files, JobLog& log,
                               DecompileOutcome& outcome) {
  if (mdlPath.empty()) return Fail(ErrorKind::NotFound, kUnableToLoadModel);
  Result<LoadedModel> loaded = LoadModel(mdlPath, files);
  if (loaded || loaded.kind() != ErrorKind::Companion) return loaded;
  Result<LoadedModel> bare = LoadModel(mdlPath, files, /*withoutMeshes=*/true);
  if (!bare) return loaded;
  log.AppendLog(StrPrintf("Loaded model %s\r\n", mdlPath.c_str()));
  LogLines(log, loaded.error());
  // A strip file that is there but cannot be read is a damaged record; none at all, the
  // meshes missing.
  if (FindStripFile(mdlPath, files.get())) {
    ++outcome.skippedRecords;
    log.AppendLog("The meshes are not written: the strip file cannot be read\r\n");
  } else {
    outcome.meshesMissing = true;
    log.AppendLog("The meshes are not written: the model's vertex files are missing\r\n");
  }
  return bare;
}

}  // namespace

int64_t OutputBudgetOf(const LoadedModel& model, const std::string& mdlPath,
                       const OutputBudgetRule& rule) {
  const std::optional<std::string> collision = FindCollisionFile(mdlPath, model.Files());
  return OutputBudgetBytes(InputBytesOf(model, collision.value_or("")), rule);
}

DecompileJobResult RunDecompileJob(const DecompileJobParams& params, JobLog& log,
                                   Prompts& prompts) {
  DecompileJobResult result;
  // The QC names its folder first: a folder it cannot name is refused before anything is read.
  const Result<std::string> qcFolder = QcFolderOf(params.outputDirectory);
  if (!qcFolder) {
    prompts.Tell(qcFolder.error(), "Error", PromptIcon::Error);
    return result;
  }
  DecompileOutcome loading;
  Result<LoadedModel> loaded = LoadForJob(params.mdlPath, params.files, log, loading);
  if (!loaded) {
    prompts.Tell(loaded.error(), "Error", PromptIcon::Error);
    return result;
  }
  const LoadedModel& model = *loaded;
  const bool meshes = model.Header().bodyPartCount != 0 && model.HasStripFile();
  if (model.HasStripFile() || model.Header().bodyPartCount == 0)
    log.AppendLog(StrPrintf("Loaded model %s\r\n", params.mdlPath.c_str()));
  // A note, not a failure: a later strip file holds the same meshes.
  for (const std::string& passed : model.StripFilesPassedOver()) {
    LogLines(log, passed + "\nThat strip file is passed over for the next one");
    ++loading.notes;
  }
  if (meshes) log.AppendLog(StrPrintf("Loaded Vertices %s\r\n", model.StripPath().c_str()));

  // What a killed decompile into this folder left half-written goes before anything is written.
  RemoveStaleTemporaries(params.outputDirectory);
  // Everything the writers share is made here, before the first of them runs: the output with
  // its budget, then the threads (which end before the output goes), then the context and the
  // QC writers' state.
  result.outputBudget = OutputBudgetOf(model, params.mdlPath, params.budget);
  // The helpers only read the model: the files it loads on first use are loaded before them.
  (void)model.VertexFile();
  (void)model.AnimBlockFile();
  DecompileOutput output(params.outputDirectory, result.outputBudget, log, loading);
  const JobThreads threads(JobHelperThreads(params.threads, InputBytesOf(model, std::string())),
                           params.share);
  DecompileContext context(model, params.mdlPath, params.options, output, threads,
                           &params.stopRequested);
  // What the QC's writers keep from one part of the QC to the next; made after the threads, so
  // that the animation files it has written ahead on them end first.
  QcWriteState qcState;
  auto finish = [&] {
    result.outputBytes = output.Budget().used.load();
    result.outcome = output.Outcome();
    result.problems = output.Outcome().Failures();
    return result;
  };

  std::string qcPath =
      JoinPath(params.outputDirectory, output.names.FileFor("qc", kQcName, kQcName));
  Result<std::unique_ptr<TextWriter>> qcFile = TextWriter::Create(qcPath);
  if (!qcFile) {
    prompts.Tell(
        StrPrintf("Unable to open qc file \"%s\" (%s)", qcPath.c_str(), qcFile.error().c_str()),
        "File Error", PromptIcon::Error);
    output.CountFileNotWritten();
    return finish();
  }
  TextWriter& qc = **qcFile;
  qc.ShareBudget(output.SharedBudget());
  log.AppendLog(StrPrintf("Creating %s\r\n", qcPath.c_str()));

  qc.Printf("$cd \"%s\"\n", qcFolder->c_str());
  const QcModelName modelName = QcModelNameOf(model.ModelName(), params.mdlPath);
  qc.Printf("$modelname \"%s\"\n", modelName.name.c_str());
  if (modelName.changed) log.AppendLog(ModelNameChangeLine(model.ModelName(), modelName.name));
  context.LogNameChanges();
  WriteSkinFamiliesBeforeMeshes(context, qcState, qc);
  if (meshes && !context.StopRequested()) ExportMeshes(context, prompts, qc);
  context.LogNameChanges();
  // Also for a model without sequences: its materials, hit boxes and the rest are still needed,
  // and the compiler wants a sequence.
  if (!context.StopRequested()) WriteDecompiledQc(context, qcState, qc);
  context.LogNameChanges();
  if (!context.StopRequested()) ExportCollisionModel(context, qc);
  context.LogNameChanges();
  if (context.StopRequested()) {
    result.stopped = true;
    return finish();
  }

  // A file that could not be written (a full disk, say) leaves the QC of an earlier decompile in
  // place: it names that decompile's files, which the failed writes left whole, where the new
  // QC would leave out the lines of what was not written.
  std::error_code noFile;
  if (output.Outcome().filesNotWritten > 0 &&
      std::filesystem::is_regular_file(std::filesystem::symlink_status(qcPath, noFile))) {
    log.AppendLog(StrPrintf("The earlier %s is kept: %d file(s) could not be written\r\n",
                            qcPath.c_str(), output.Outcome().filesNotWritten));
    log.AppendLog(kCompletedDumpingModel);
    result.completed = true;
    return finish();  // the new QC's temporary goes with its writer
  }
  const Status closed = qc.Close();
  if (!closed) {
    prompts.Tell(closed.error(), "File Error", PromptIcon::Error);
    output.CountFileNotWritten();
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
      return JobVerdict::Success(
          "Decompiled " + params.mdlPath + " into " + params.outputDirectory +
          (result.outcome.notes > 0 ? StrPrintf(" (%d note(s) in the log)", result.outcome.notes)
                                    : std::string()));
    if (!result.completed)
      return JobVerdict::Failure("the decompile of " + params.mdlPath + " ended early");
    return JobVerdict::Failure(result.outcome.FailureText());
  };
}

}  // namespace kw
