// The open does not wait (O_NONBLOCK), so that a FIFO without a writer cannot hang it; the
// file's kind is then taken from the open file itself, not from its name, which another
// program could change in between.
#include "common/RegularFile.h"

#include <filesystem>

#include "common/Platform.h"

namespace kw {
namespace {

bool IsSocket([[maybe_unused]] mode_t mode) {
#ifdef S_ISSOCK
  return S_ISSOCK(mode);
#else
  return false;  // Windows has no sockets in its file system
#endif
}

std::string NotRegularReason(mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : IsSocket(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : nullptr;
  return kind ? std::string("not a regular file but ") + kind : std::string("not a regular file");
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path) {
  OpenedFile opened;
  const int fd = platform::OpenFile(path, platform::kReadOnly | platform::kNoWait);
  if (fd < 0) {
    // Windows opens no folder as a file: the reason is given all the same.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
      opened.notRegularReason = "not a regular file but a folder";
    return opened;
  }
  if (::fstat(fd, &opened.status) != 0 || !S_ISREG(opened.status.st_mode)) {
    platform::CloseFile(fd);
    opened.notRegularReason = NotRegularReason(opened.status.st_mode);
    return opened;
  }
  // Reads of a regular file never wait; the flag is dropped all the same, for plain reads.
  platform::WaitOnReads(fd);
  opened.file.reset(platform::StreamOf(fd, "rb"));
  if (!opened.file) platform::CloseFile(fd);
  return opened;
}

}  // namespace kw
