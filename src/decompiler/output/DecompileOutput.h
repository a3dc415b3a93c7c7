// DecompileOutput: what one decompile job changes as it writes — the table its file names come
// from, the bytes all its files may hold together, its log and its outcome. The job owns it and
// makes it, budget included, before any writer runs; the writers reach it through the job's
// context. The folder and the budget never change once it is made, so any thread may create a
// file; the name table and the counts of the outcome are the job thread's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/output/DecompileOutcome.h"
#include "decompiler/output/JobLog.h"
#include "decompiler/output/OutputNames.h"

namespace kw {

class DecompileOutput {
 public:
  // Files land in `directory`; together they may hold `budgetBytes`. `outcome` is what the job
  // ran into before the first writer (loading the model).
  DecompileOutput(std::string directory, int64_t budgetBytes, JobLog& log,
                  const DecompileOutcome& outcome = {});
  DecompileOutput(const DecompileOutput&) = delete;
  DecompileOutput& operator=(const DecompileOutput&) = delete;

  const std::string& Directory() const { return directory_; }
  // The budget every file of the job counts its bytes against, the QC's included.
  ByteBudget& Budget() const { return *budget_; }
  const std::shared_ptr<ByteBudget>& SharedBudget() const { return budget_; }

  // The one table every output file of the job (and every "$animation" name) takes its name
  // from, so that no two records share a file.
  OutputNames names;

  // What the job ran into, by kind: records skipped and files not written fail the job (it
  // still writes what it can); notes never do.
  const DecompileOutcome& Outcome() const { return outcome_; }
  void AppendLog(std::string_view text) { log_.AppendLog(text); }
  // A record the files state but that cannot be read: the reason goes to the log on a line of
  // its own, and the job fails.
  void SkipRecord(std::string_view reason);
  // A file that could not be created, written or closed: logged, and the job fails.
  void FileNotWritten(std::string_view reason);
  // The same for a file whose failure was told another way (a message box).
  void CountFileNotWritten() { ++outcome_.filesNotWritten; }
  // A decision of the writer (something left out on purpose, or written in another form):
  // logged and counted, never a failure.
  void Note(std::string_view text);

  // Creates a file inside the output folder under a name the table gave out: the name is made
  // relative and cannot leave the folder; a name with a folder part is refused. The file shares
  // the job's output budget. Returns the writer and, through nameAsWritten, the relative name
  // the QC should use. Safe on any thread.
  Result<std::unique_ptr<TextWriter>> CreateOutputFile(std::string_view nameFromModel,
                                                       std::string* nameAsWritten = nullptr) const;
  // The same for a "folder/name" the table gave out by FileInFolderFor: the one folder is made
  // inside the output folder, and one already there is used only when it is a folder itself,
  // not a link.
  Result<std::unique_ptr<TextWriter>> CreateOutputFileInFolder(
      std::string_view folderAndName) const;

 private:
  const std::string directory_;
  const std::shared_ptr<ByteBudget> budget_;
  JobLog& log_;
  DecompileOutcome outcome_;
};

}  // namespace kw
