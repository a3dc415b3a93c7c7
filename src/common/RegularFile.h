// Opening a file named by the person only when it is a regular file. A FIFO would block the
// open and then the read for ever, and a device such as /dev/zero never ends: both are refused
// with a reason instead of being read.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace kw {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct OpenedFile {
  FilePtr file;                  // open for reading; null on failure
  struct stat status {};         // of the open file (a link's target)
  std::string notRegularReason;  // set when the path names something else than a regular file
};

// Opens path for reading. A path that cannot be opened gives a null file and no reason; one that
// names a directory, FIFO, socket or device gives a null file and the reason to show.
OpenedFile OpenRegularFile(const std::string& path);

}  // namespace kw
