#include "decompiler/DecompileContext.h"

#include <filesystem>

#include "common/Format.h"
#include "common/Paths.h"
#include "decompiler/job/OutputBudget.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/phy/ExportCollision.h"

namespace kw {

Result<std::unique_ptr<TextWriter>> DecompileContext::CreateOutputFile(
    std::string_view nameFromModel, std::string* nameAsWritten) const {
  std::string relative = ContainedRelativePath(nameFromModel);
  if (relative.empty()) return Fail("Unable to open file " + std::string(nameFromModel));
  // The file lies in the output folder itself: a path below it could pass through a folder link
  // planted there and write outside. The job's name table never gives one out.
  if (relative.find('/') != std::string::npos)
    return Fail("Unable to open file " + std::string(nameFromModel) +
                ": an output file name holds no folder");
  std::string path = JoinPath(outputDirectory, relative);
  std::error_code ec;
  if (!outputDirectory.empty()) std::filesystem::create_directories(outputDirectory, ec);
  if (nameAsWritten) *nameAsWritten = relative;
  Result<std::unique_ptr<TextWriter>> file = TextWriter::Create(path);
  if (file) {
    Budget();
    (*file)->ShareBudget(outputBudget);
  }
  return file;
}

Result<std::unique_ptr<TextWriter>> DecompileContext::CreateOutputFileInFolder(
    std::string_view folderAndName) const {
  const size_t slash = folderAndName.find('/');
  const std::string folder(folderAndName.substr(0, slash));
  const std::string name(slash == std::string_view::npos ? std::string_view()
                                                         : folderAndName.substr(slash + 1));
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos ||
      ContainedRelativePath(folder) != folder || ContainedRelativePath(name) != name)
    return Fail("Unable to open file " + std::string(folderAndName));
  const std::string path = JoinPath(outputDirectory, folder);
  std::error_code ec;
  if (!outputDirectory.empty()) std::filesystem::create_directories(outputDirectory, ec);
  std::filesystem::create_directory(path, ec);
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::directory)
    return Fail("Unable to open file " + std::string(folderAndName) + ": " + folder +
                " is not a folder of its own");
  Result<std::unique_ptr<TextWriter>> file = TextWriter::Create(JoinPath(path, name));
  if (file) {
    Budget();
    (*file)->ShareBudget(outputBudget);
  }
  return file;
}

ByteBudget& DecompileContext::Budget() const {
  if (!outputBudget) {
    const std::optional<std::string> collision = FindCollisionFile(mdlPath, model.Files());
    outputBudget = std::make_shared<ByteBudget>(
        OutputBudgetBytes(InputBytesOf(model, collision.value_or("")), OutputBudgetRule{}));
  }
  return *outputBudget;
}

namespace {

// A name as a person can read it in the log: quotes, backslashes and unprintable bytes escaped.
std::string Readable(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      out += StrPrintf("\\x%02X", u);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void DecompileContext::LogNameChanges() {
  for (const LoadedModel::NameChange& change : model.TakeNameChanges())
    AppendLog("Name \"" + Readable(change.stored) + "\" is written as \"" +
              Readable(change.written) + "\"\r\n");
}

}  // namespace kw
