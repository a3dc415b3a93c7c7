// The open does not wait (O_NONBLOCK), so that a FIFO without a writer cannot hang it; the
// file's kind is then taken from the open file itself, not from its name, which another
// program could change in between.
#include "common/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace kw {
namespace {

std::string NotRegularReason(mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : nullptr;
  return kind ? std::string("not a regular file but ") + kind : std::string("not a regular file");
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path) {
  OpenedFile opened;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return opened;
  if (::fstat(fd, &opened.status) != 0 || !S_ISREG(opened.status.st_mode)) {
    ::close(fd);
    opened.notRegularReason = NotRegularReason(opened.status.st_mode);
    return opened;
  }
  // Reads of a regular file never wait; the flag is dropped all the same, for plain reads.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  opened.file.reset(::fdopen(fd, "rb"));
  if (!opened.file) ::close(fd);
  return opened;
}

}  // namespace kw
