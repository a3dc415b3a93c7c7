// ReplacingFile: exclusive creation of the temporary beside its target, and the rename.
#include "common/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/Format.h"
#include "common/Platform.h"

namespace kw {
namespace {

std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".kwtmp" + std::to_string(platform::ProcessId()) + "_" + std::to_string(++counter);
}

// The process number in a temporary's name "<name>.kwtmp<pid>_<n>", or 0 for any other name.
long TemporaryOwner(const std::string& name) {
  const size_t mark = name.rfind(".kwtmp");
  if (mark == std::string::npos || mark == 0) return 0;
  const char* at = name.c_str() + mark + 6;
  char* end = nullptr;
  const long pid = std::strtol(at, &end, 10);
  if (end == at || *end != '_' || pid <= 0) return 0;
  const char* counter = end + 1;
  const long n = std::strtol(counter, &end, 10);
  if (end == counter || *end != '\0' || n <= 0) return 0;
  return pid;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const long owner = TemporaryOwner(entry.path().filename().string());
    if (owner == 0 || !entry.is_regular_file(ec)) continue;
    if (!platform::ProcessGone(owner)) continue;  // running, or not ours to judge
    if (std::filesystem::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

ReplacingFile::~ReplacingFile() {
  Discard();
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    temporary_ = std::exchange(other.temporary_, {});
  }
  return *this;
}

Result<ReplacingFile> ReplacingFile::Create(const std::string& path) {
  // A folder under the name could never be renamed over: say so before anything is written. A
  // device, FIFO or socket under the name is no file of ours to replace.
  std::error_code error;
  const auto existing = std::filesystem::symlink_status(path, error).type();
  if (!error && existing != std::filesystem::file_type::not_found) {
    if (existing == std::filesystem::file_type::directory)
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(EISDIR)));
    if (existing != std::filesystem::file_type::regular &&
        existing != std::filesystem::file_type::symlink)
      return Fail(ErrorKind::Refused,
                  StrPrintf("Unable to create %s: it is no regular file", path.c_str()));
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryNameFor(path);
    std::FILE* file = platform::CreateExclusive(temporary);
    if (!file && errno == EEXIST) continue;  // left by another process of the same number
    if (!file)
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(errno)));
    platform::TakeOverOwnerAndMode(file, path);
    ReplacingFile made;
    made.file_ = file;
    made.path_ = path;
    made.temporary_ = std::move(temporary);
    return made;
  }
  return Fail(ErrorKind::Io,
              StrPrintf("Unable to create %s: no free temporary name", path.c_str()));
}

Status ReplacingFile::Commit(bool whole) {
  if (temporary_.empty())
    return Fail(ErrorKind::Io, StrPrintf("Unable to write %s", path_.c_str()));
  int saved = 0;
  if (std::fflush(file_) != 0) saved = errno;
  if (std::fclose(file_) != 0 && saved == 0) saved = errno;
  file_ = nullptr;
  if (!whole || saved != 0) {
    Discard();
    return Fail(
        StrPrintf("Unable to write %s: %s", path_.c_str(), std::strerror(saved ? saved : EIO)));
  }
  // rename() replaces the name itself: a link under it goes, its target stays as it was.
  saved = platform::ReplaceByRename(temporary_, path_);
  if (saved != 0) {
    Discard();
    return Fail(ErrorKind::Io,
                StrPrintf("Unable to replace %s: %s", path_.c_str(), std::strerror(saved)));
  }
  temporary_.clear();
  return Ok();
}

void ReplacingFile::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace kw
