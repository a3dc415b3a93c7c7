// FileSource: open, size, pread.
#include "archives/FileSource.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/Platform.h"

namespace kw {

Result<std::shared_ptr<FileSource>> FileSource::Open(const std::string& path, std::string name) {
  const int fd = platform::OpenFile(path, platform::kReadOnly);
  if (fd < 0) {
    const int saved = errno;
    return Fail(saved == ENOENT ? ErrorKind::NotFound : ErrorKind::Unreadable,
                "Unable to open " + path + ": " + std::strerror(saved));
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int saved = S_ISDIR(info.st_mode) ? EISDIR : errno;
    platform::CloseFile(fd);
    return Fail(ErrorKind::Unreadable,
                "Unable to read " + path + ": " + std::strerror(saved ? saved : EINVAL));
  }
  return std::shared_ptr<FileSource>(new FileSource(fd, info.st_size, std::move(name)));
}

FileSource::~FileSource() {
  if (fd_ >= 0) platform::CloseFile(fd_);
}

Status FileSource::ReadAt(int64_t offset, std::span<uint8_t> out) const {
  const auto count = static_cast<int64_t>(out.size());
  if (!RangeInside(offset, count, size_))
    return Fail(ErrorKind::Damaged, OutsideMessage(name_, offset, count, size_));
  size_t done = 0;
  while (done < out.size()) {
    const long long got = platform::ReadAt(fd_, out.data() + done, out.size() - done,
                                           offset + static_cast<int64_t>(done));
    if (got < 0)
      return Fail(ErrorKind::Unreadable, "Unable to read " + name_ + ": " + std::strerror(errno));
    if (got == 0)  // the file became shorter since it was opened
      return Fail(ErrorKind::Damaged,
                  OutsideMessage(name_, offset, count, offset + static_cast<int64_t>(done)));
    done += static_cast<size_t>(got);
  }
  return Ok();
}

}  // namespace kw
