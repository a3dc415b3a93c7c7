// FileRewrite: replaces the bytes of a person's file without ever leaving it half-written or
// changing what it is. The new bytes go to a ReplacingFile beside it, which takes the original's
// owner, group and mode before it is renamed over the name; so a rewrite killed at any moment
// leaves either the old file or the whole new one, with the old identity. A temporary left by a
// killed rewrite is removed by the next rewrite of the same file.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/ReplacingFile.h"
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

  void Write(std::string_view bytes) override;
  bool Failed() const override { return failed_; }

  // Writes what is buffered and renames the new file over the old one. Without a successful
  // Commit the temporary is removed and the file is untouched.
  Status Commit();

 private:
  explicit FileRewrite(ReplacingFile file);
  void Flush();

  ReplacingFile file_;
  std::string buffer_;
  int errno_ = 0;
  bool failed_ = false;
};

}  // namespace kw
