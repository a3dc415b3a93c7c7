/*
 * Turns a name from the model into an open writer below outputDirectory, refusing one that yields
 * no contained path.
 */
#include "decompiler/DecompileContext.h"

#include <filesystem>

#include "common/Paths.h"

namespace kw {

Result<std::unique_ptr<TextWriter>> DecompileContext::CreateOutputFile(
    std::string_view nameFromModel, std::string* nameAsWritten) const {
  std::string relative = ContainedRelativePath(nameFromModel);
  if (relative.empty()) return Fail("Unable to open file " + std::string(nameFromModel));
  std::string path = JoinPath(outputDirectory, relative);
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A failure stays in ec unread; TextWriter::Create then cannot open its temporary and returns
  // the error.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Set even if the create below fails, but untouched for a refused name.
  if (nameAsWritten) *nameAsWritten = relative;
  return TextWriter::Create(path);
}

}  // namespace kw
