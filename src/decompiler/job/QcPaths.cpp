#include "decompiler/job/QcPaths.h"

#include <algorithm>
#include <filesystem>

#include "common/Paths.h"

namespace kw {
namespace {

bool UnquotableInQc(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == '"' || u < 0x20 || u == 0x7F;
}

}  // namespace

Result<std::string> QcFolderOf(const std::string& outputDirectory) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(outputDirectory, ec);
  if (ec)
    return Fail(ErrorKind::Io, "The output folder \"" + outputDirectory + "\": " + ec.message());
  std::string folder = absolute.lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Checked on the absolute path: the current folder's own path may hold such a character too.
  if (std::any_of(folder.begin(), folder.end(), UnquotableInQc))
    return Fail(ErrorKind::Refused,
                "The output folder \"" + folder +
                    "\" cannot be named in a QC file: its path holds a double quote, a line break "
                    "or another control character. Choose another folder.");
  return folder;
}

namespace {

// A colon never belongs in the name: the compiler runs on Windows, where "x:" names a drive and
// "name:rest" a stream of the file "name".
std::string WithoutColons(std::string name) {
  for (char& c : name)
    if (c == ':') c = '_';
  return name;
}

}  // namespace

QcModelName QcModelNameOf(std::string_view stored, std::string_view mdlPath) {
  std::string contained = WithoutColons(ContainedRelativePath(stored));
  if (!contained.empty() && contained == ToForwardSlashes(stored))
    return {std::string(stored), false};
  if (contained.empty()) contained = WithoutColons(ContainedRelativePath(FileNamePart(mdlPath)));
  if (contained.empty()) contained = "decompiled.mdl";
  return {contained, true};
}

std::string ModelNameChangeLine(std::string_view stored, std::string_view written) {
  return "Model name \"" + std::string(stored) + "\" is written as \"" + std::string(written) +
         "\": the compiler writes the model inside the game's models folder\r\n";
}

}  // namespace kw
