// ReplacingFile: exclusive creation of the temporary beside its target, the identity it takes,
// the rename, and the cleanup of what killed runs left. Owners, locks and the rename that
// replaces are beyond the standard library: they are common/Platform.h's.
#include "common/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/Format.h"
#include "common/Platform.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".kwtmp";

// A positive number of 1 to `most` digits (at most 10), or 0.
long long Number(std::string_view digits, size_t most) {
  if (digits.empty() || digits.size() > most) return 0;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The process number in what follows the mark of a temporary's name: "<pid>_<n>" as temporaries
// are named now, "<pid>" as earlier versions named a rewrite's; 0 for anything else. A process
// number has at most 9 digits, a count at most 10 (an unsigned 32-bit one).
long OwnerOfTail(std::string_view tail) {
  const size_t underscore = tail.find('_');
  if (underscore != std::string_view::npos && Number(tail.substr(underscore + 1), 10) == 0)
    return 0;
  return static_cast<long>(Number(tail.substr(0, underscore), 9));
}

// The process that made the temporary `name`, or 0 when it is none (of the file `of`, if given).
long TemporaryOwner(std::string_view name, std::string_view of) {
  if (!of.empty()) {
    if (name.size() <= of.size() + kMark.size() || name.substr(0, of.size()) != of ||
        name.substr(of.size(), kMark.size()) != kMark)
      return 0;
    return OwnerOfTail(name.substr(of.size() + kMark.size()));
  }
  const size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  return OwnerOfTail(name.substr(mark + kMark.size()));
}

// Left by a run that is gone: a regular file (a link or FIFO under such a name is nobody's
// temporary) whose process has ended and whose lock nobody holds. A writer holds the lock from the
// moment it made the file, so a process that took the number of a gone one cannot lose its own.
bool IsStale(const fs::path& file, long owner) {
  if (owner == platform::ProcessId() || !platform::ProcessGone(owner)) return false;
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() != fs::file_type::regular || ec) return false;
  const int fd = platform::OpenFile(file.string(), platform::kNoWait | platform::kNoFollow);
  if (fd < 0) return false;
  const bool free = platform::TryLock(fd);
  platform::CloseFile(fd);
  return free;
}

}  // namespace

std::string TemporaryName(const std::string& path, long pid, unsigned n) {
  return path + std::string(kMark) + std::to_string(pid) + "_" + std::to_string(n);
}

int RemoveStaleTemporaries(const std::string& folder, std::string_view of) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long owner = TemporaryOwner(it->path().filename().string(), of);
    if (owner == 0 || !IsStale(it->path(), owner)) continue;
    std::error_code removing;
    if (fs::remove(it->path(), removing)) ++removed;
  }
  return removed;
}

ReplacingFile::~ReplacingFile() {
  Discard();
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})),
      identity_(other.identity_) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    temporary_ = std::exchange(other.temporary_, {});
    identity_ = other.identity_;
  }
  return *this;
}

Result<ReplacingFile> ReplacingFile::Create(const std::string& path) {
  // A folder under the name could never be renamed over: say so before anything is written. A
  // device, FIFO or socket under the name is no file of ours to replace.
  std::error_code error;
  const auto existing = fs::symlink_status(path, error).type();
  if (!error && existing != fs::file_type::not_found) {
    if (existing == fs::file_type::directory)
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(EISDIR)));
    if (existing != fs::file_type::regular && existing != fs::file_type::symlink)
      return Fail(ErrorKind::Refused,
                  StrPrintf("Unable to create %s: it is no regular file", path.c_str()));
  }
  // A link under the name is replaced, not followed: its target lends nothing.
  struct stat status {};
  if (!platform::RegularFileStatus(path, status)) return Make(path, std::nullopt);
  return Make(path, status);
}

Result<ReplacingFile> ReplacingFile::Create(const std::string& path, const struct stat& original) {
  return Make(path, original);
}

Result<ReplacingFile> ReplacingFile::Make(const std::string& path,
                                          std::optional<struct stat> identity) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryName(path, platform::ProcessId(), ++counter);
    // The replacement of a file is its writer's alone until it takes that file's identity.
    const int fd = platform::CreateLocked(temporary, identity.has_value());
    if (fd < 0 && errno == EEXIST) continue;  // left by another process of the same number
    if (fd < 0)
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(errno)));
    std::FILE* file = platform::StreamOf(fd, "w+b");
    if (!file) {
      const int saved = errno;
      platform::CloseFile(fd);
      std::remove(temporary.c_str());
      return Fail(ErrorKind::Io,
                  StrPrintf("Unable to create %s: %s", path.c_str(), std::strerror(saved)));
    }
    ReplacingFile made;
    made.file_ = file;
    made.path_ = path;
    made.temporary_ = std::move(temporary);
    made.identity_ = identity;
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
  // Another user's owner can only be given by root; what cannot be given stays the process's own.
  if (whole && saved == 0 && identity_)
    saved = platform::GiveIdentity(platform::FileNumber(file_), *identity_);
  if (std::fclose(file_) != 0 && saved == 0) saved = errno;
  file_ = nullptr;
  if (!whole || saved != 0) {
    Discard();
    return Fail(ErrorKind::Io, StrPrintf("Unable to write %s: %s", path_.c_str(),
                                         std::strerror(saved ? saved : EIO)));
  }
  // The rename replaces the name itself: a link under it goes, its target stays as it was.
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
