// ChooseQcDestination: the containment test on the folders as the file system resolves them.
#include "modelcompile/QcDestination.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "common/Format.h"
#include "common/Paths.h"
#include "modelcompile/QcGenerator.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// The folder with its links and "." / ".." parts resolved as far as it exists.
fs::path Resolved(const fs::path& folder) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  return ec ? fs::absolute(folder).lexically_normal() : resolved;
}

bool IsInside(const fs::path& folder, const fs::path& root) {
  auto f = folder.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // the empty part a trailing separator leaves
    if (f == folder.end() || *f != *r) return false;
  }
  return true;
}

}  // namespace

Result<QcDestination> ChooseQcDestination(const std::string& referencePath,
                                          std::string_view referenceText,
                                          const std::string& projectFile) {
  struct stat status {};
  if (stat(referencePath.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return Fail(ErrorKind::Refused,
                StrPrintf("The Reference SMD %s is not a regular file; no QC is written for it",
                          referencePath.c_str()));
  QcDestination destination;
  destination.qcPath = QcPathFor(referencePath);
  destination.bodyFile = BodyFileNameFor(referenceText);
  if (projectFile.empty()) return destination;
  const fs::path projectFolder = Resolved(fs::absolute(fs::path(projectFile)).parent_path());
  const fs::path referenceFolder =
      Resolved(fs::absolute(fs::path(ToForwardSlashes(referencePath))).parent_path());
  if (IsInside(referenceFolder, projectFolder)) return destination;
  destination.qcPath = (projectFolder / fs::path(QcPathFor(referencePath)).filename()).string();
  destination.bodyFile = referencePath;
  destination.note =
      StrPrintf("The Reference SMD %s lies outside the project's folder; the QC was written to %s",
                referencePath.c_str(), destination.qcPath.c_str());
  return destination;
}

}  // namespace kw
