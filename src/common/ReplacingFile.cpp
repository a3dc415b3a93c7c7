// ReplacingFile: exclusive creation of the temporary beside its target, and the rename.
#include "common/ReplacingFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/Format.h"

namespace kw {
namespace {

std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".kwtmp" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// The replaced file's mode, owner and group. A chown refused to an ordinary user leaves the
// writer's own, as a plain rewrite by another user would not have been allowed anyway.
void TakeOverAttributes(int fd, const std::string& path) {
  struct stat old {};
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only the group may be ours to give.
    (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  (void)!fchmod(fd, old.st_mode & 07777);
}

// The process number in a temporary's name "<name>.kwtmp<pid>_<n>", or 0 for any other name.
pid_t TemporaryOwner(const std::string& name) {
  const size_t mark = name.rfind(".kwtmp");
  if (mark == std::string::npos || mark == 0) return 0;
  const char* at = name.c_str() + mark + 6;
  char* end = nullptr;
  const long pid = std::strtol(at, &end, 10);
  if (end == at || *end != '_' || pid <= 0) return 0;
  const char* counter = end + 1;
  const long n = std::strtol(counter, &end, 10);
  if (end == counter || *end != '\0' || n <= 0) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const pid_t owner = TemporaryOwner(entry.path().filename().string());
    if (owner == 0 || !entry.is_regular_file(ec)) continue;
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;  // running, or not ours to judge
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
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode))
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(EISDIR)));
    if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
      return Fail(ErrorKind::Refused,
                  StrPrintf("Unable to create %s: it is no regular file", path.c_str()));
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryNameFor(path);
    int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;  // left by another process of the same number
    if (fd < 0)
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(errno)));
    TakeOverAttributes(fd, path);
    std::FILE* file = fdopen(fd, "w+b");
    if (!file) {
      close(fd);
      unlink(temporary.c_str());
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(errno)));
    }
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
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    saved = errno;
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
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace kw
