// FileRewrite: replaces the bytes of a person's file without ever leaving it half-written or
// changing what it is. The new bytes go to a temporary file beside it, which takes the
// original's owner, group and mode before it is renamed over the name; so a rewrite killed at any
// moment leaves either the old file or the whole new one, with the old identity. A temporary left
// by a killed rewrite is removed by the next rewrite of the same file.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "smdtools/ByteSink.h"

namespace kw {

class FileRewrite : public ByteSink {
 public:
  // Prepares the rewrite of `path`, whose status (of the open original) is `original`. Refused
  // with the reason: a file with more than one hard link (renaming a new file over one name
  // would leave the other names with the old text), a file that cannot be opened for writing,
  // a temporary that cannot be made.
  static Result<std::unique_ptr<FileRewrite>> Begin(const std::string& path,
                                                    const struct stat& original);
  ~FileRewrite() override;
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;

  void Write(std::string_view bytes) override;
  bool Failed() const override { return failed_; }

  // Writes what is buffered, gives the temporary the original's identity and renames it over
  // the file. Without a successful Commit the temporary is removed and the file is untouched.
  Status Commit();

  // The temporary's name for `path` in a process: "<name>.kwtmp<pid>".
  static std::string TemporaryName(const std::string& path, long pid);

 private:
  FileRewrite(std::string path, std::string temporary, int fd, const struct stat& original);
  void Flush();

  std::string path_;
  std::string temporary_;
  int fd_;
  struct stat original_;
  std::string buffer_;
  int errno_ = 0;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace kw
