// The temporary file of a rewrite: made private, locked while it is written, given the
// original's identity, renamed over the original. Owners, locks and non-blocking opens are
// beyond the standard library: they are common/Platform.h's.
#include "smdtools/FileRewrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/Format.h"
#include "common/Platform.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

constexpr size_t kFlushAt = 1 << 16;
constexpr std::string_view kTemporaryMark = ".kwtmp";

// The process number a temporary's name ends in, or -1 when the rest of the name is no number.
long ProcessOfTemporary(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return -1;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ProcessIsGone(long pid) {
  if (pid <= 0 || pid == platform::ProcessId()) return true;
  return platform::ProcessGone(pid);
}

// Left by a killed rewrite: its process is gone and nobody holds its lock. A rewrite that is
// still running holds the lock from the moment it made the file, so it is never taken for one.
bool IsStale(const fs::path& file, long pid) {
  if (!ProcessIsGone(pid)) return false;
  const int fd = platform::OpenFile(file.string(), platform::kNoWait | platform::kNoFollow);
  if (fd < 0) return false;
  struct stat status {};
  const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && platform::TryLock(fd);
  platform::CloseFile(fd);
  return stale;
}

void RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const long pid = ProcessOfTemporary(std::string_view(name).substr(prefix.size()));
    if (pid >= 0 && IsStale(it->path(), pid)) fs::remove(it->path(), ec);
  }
}

std::string Reason(const char* what, const std::string& file, int error) {
  return StrPrintf("%s %s: %s", what, file.c_str(), std::strerror(error));
}

}  // namespace

std::string FileRewrite::TemporaryName(const std::string& path, long pid) {
  return path + std::string(kTemporaryMark) + std::to_string(pid);
}

Result<std::unique_ptr<FileRewrite>> FileRewrite::Begin(const std::string& path,
                                                        const struct stat& original) {
  if (original.st_nlink > 1)
    return Fail(
        StrPrintf("The file has %lu hard links: a new file renamed over this name would "
                  "leave the other names with the old text",
                  static_cast<unsigned long>(original.st_nlink)));
  // The rename needs only the folder's permission; a read-only file must still be refused, as a
  // plain rewrite would refuse it. Opening for writing without truncating changes nothing.
  const int probe = platform::OpenFile(path, platform::kWriteOnly | platform::kNoWait);
  if (probe < 0) return Fail(std::strerror(errno));
  platform::CloseFile(probe);

  RemoveStaleTemporaries(path);
  const std::string temporary = TemporaryName(path, platform::ProcessId());
  const int fd = platform::CreatePrivate(temporary);
  if (fd < 0) return Fail(ErrorKind::Io, Reason("Unable to create", temporary, errno));
  return std::unique_ptr<FileRewrite>(new FileRewrite(path, temporary, fd, original));
}

FileRewrite::FileRewrite(std::string path, std::string temporary, int fd,
                         const struct stat& original)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd), original_(original) {
  buffer_.reserve(kFlushAt);
}

FileRewrite::~FileRewrite() {
  if (committed_) return;
  if (fd_ >= 0) platform::CloseFile(fd_);
  std::remove(temporary_.c_str());
}

void FileRewrite::Write(std::string_view bytes) {
  if (failed_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushAt) Flush();
}

void FileRewrite::Flush() {
  size_t done = 0;
  while (!failed_ && done < buffer_.size()) {
    const long long wrote = platform::WriteSome(fd_, buffer_.data() + done, buffer_.size() - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      failed_ = true;
      errno_ = wrote < 0 ? errno : ENOSPC;
    }
  }
  buffer_.clear();
}

Status FileRewrite::Commit() {
  Flush();
  if (failed_) return Fail(ErrorKind::Io, Reason("Unable to write", temporary_, errno_));
  // Another user's owner can only be given by root; what cannot be given stays the process's own.
  if (const int refused = platform::GiveIdentity(fd_, original_); refused != 0)
    return Fail(ErrorKind::Io, Reason("Unable to set the mode of", temporary_, refused));
  const int closed = platform::CloseFile(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(ErrorKind::Io, Reason("Unable to write", temporary_, errno));
  if (const int refused = platform::ReplaceByRename(temporary_, path_); refused != 0)
    return Fail(ErrorKind::Io, Reason("Unable to replace", path_, refused));
  committed_ = true;
  return Ok();
}

}  // namespace kw
