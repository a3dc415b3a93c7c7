// The rules of a rewrite of a person's file (one name only, a file they may write), over the
// temporary and rename of common/ReplacingFile.
#include "smdtools/FileRewrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/Format.h"
#include "common/Platform.h"

namespace kw {
namespace {

constexpr size_t kFlushAt = 1 << 16;

}  // namespace

Result<std::unique_ptr<FileRewrite>> FileRewrite::Begin(const std::string& path,
                                                        const struct stat& original) {
  if (original.st_nlink > 1)
    return Fail(ErrorKind::Refused,
                StrPrintf("The file has %lu hard links: a new file renamed over this name would "
                          "leave the other names with the old text",
                          static_cast<unsigned long>(original.st_nlink)));
  // The rename needs only the folder's permission; a read-only file must still be refused, as a
  // plain rewrite would refuse it. Opening for writing without truncating changes nothing.
  const int probe = platform::OpenFile(path, platform::kWriteOnly | platform::kNoWait);
  if (probe < 0) return Fail(ErrorKind::Io, std::strerror(errno));
  platform::CloseFile(probe);

  const std::filesystem::path target(path);
  RemoveStaleTemporaries(target.has_parent_path() ? target.parent_path().string() : ".",
                         target.filename().string());
  Result<ReplacingFile> file = ReplacingFile::Create(path, original);
  if (!file) return file.failure();
  return std::unique_ptr<FileRewrite>(new FileRewrite(std::move(*file)));
}

FileRewrite::FileRewrite(ReplacingFile file) : file_(std::move(file)) {
  // The rewrite keeps its own buffer; a second one in stdio would only split and copy its writes.
  std::setvbuf(file_.File(), nullptr, _IONBF, 0);
  buffer_.reserve(kFlushAt);
}

void FileRewrite::Write(std::string_view bytes) {
  if (failed_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushAt) Flush();
}

void FileRewrite::Flush() {
  errno = 0;
  if (!failed_ && !buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_.File()) != buffer_.size()) {
    failed_ = true;
    errno_ = errno != 0 ? errno : ENOSPC;
  }
  buffer_.clear();
}

Status FileRewrite::Commit() {
  Flush();
  if (failed_) {
    const std::string temporary = file_.TemporaryPath();
    (void)file_.Commit(false);
    return Fail(ErrorKind::Io,
                StrPrintf("Unable to write %s: %s", temporary.c_str(), std::strerror(errno_)));
  }
  return file_.Commit(true);
}

}  // namespace kw
