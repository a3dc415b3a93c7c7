#include "decompiler/output/DecompileOutput.h"

#include <filesystem>
#include <system_error>

#include "common/Paths.h"

namespace kw {

DecompileOutput::DecompileOutput(std::string directory, int64_t budgetBytes, JobLog& log,
                                 const DecompileOutcome& outcome)
    : directory_(std::move(directory)),
      budget_(std::make_shared<ByteBudget>(budgetBytes)),
      log_(log),
      outcome_(outcome) {}

void DecompileOutput::SkipRecord(std::string_view reason) {
  ++outcome_.skippedRecords;
  log_.AppendLog(std::string(reason) + "\r\n");
}

void DecompileOutput::FileNotWritten(std::string_view reason) {
  ++outcome_.filesNotWritten;
  log_.AppendLog(std::string(reason) + "\r\n");
}

void DecompileOutput::Note(std::string_view text) {
  ++outcome_.notes;
  log_.AppendLog(std::string(text) + "\r\n");
}

Result<std::unique_ptr<TextWriter>> DecompileOutput::CreateOutputFile(
    std::string_view nameFromModel, std::string* nameAsWritten) const {
  std::string relative = ContainedRelativePath(nameFromModel);
  if (relative.empty())
    return Fail(ErrorKind::Refused, "Unable to open file " + std::string(nameFromModel));
  // The file lies in the output folder itself: a path below it could pass through a folder link
  // planted there and write outside. The job's name table never gives one out.
  if (relative.find('/') != std::string::npos)
    return Fail(ErrorKind::Refused, "Unable to open file " + std::string(nameFromModel) +
                                        ": an output file name holds no folder");
  std::string path = JoinPath(directory_, relative);
  std::error_code ec;
  if (!directory_.empty()) std::filesystem::create_directories(directory_, ec);
  if (nameAsWritten) *nameAsWritten = relative;
  Result<std::unique_ptr<TextWriter>> file = TextWriter::Create(path);
  if (file) (*file)->ShareBudget(budget_);
  return file;
}

Result<std::unique_ptr<TextWriter>> DecompileOutput::CreateOutputFileInFolder(
    std::string_view folderAndName) const {
  const size_t slash = folderAndName.find('/');
  const std::string folder(folderAndName.substr(0, slash));
  const std::string name(slash == std::string_view::npos ? std::string_view()
                                                         : folderAndName.substr(slash + 1));
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos ||
      ContainedRelativePath(folder) != folder || ContainedRelativePath(name) != name)
    return Fail(ErrorKind::Refused, "Unable to open file " + std::string(folderAndName));
  const std::string path = JoinPath(directory_, folder);
  std::error_code ec;
  if (!directory_.empty()) std::filesystem::create_directories(directory_, ec);
  std::filesystem::create_directory(path, ec);
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::directory)
    return Fail(ErrorKind::Refused, "Unable to open file " + std::string(folderAndName) + ": " +
                                        folder + " is not a folder of its own");
  Result<std::unique_ptr<TextWriter>> file = TextWriter::Create(JoinPath(path, name));
  if (file) (*file)->ShareBudget(budget_);
  return file;
}

}  // namespace kw
