// The file that will replace another: created beside it under a name of its own and renamed over
// it once whole. Every output file is written this way, so that an earlier file of the same name
// stays whole until its replacement is, and a link planted under the name is replaced itself
// instead of having its target written.
#pragma once

#include <cstdio>
#include <string>

#include "common/Result.h"

namespace kw {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  // Removes the temporary file unless Commit() succeeded.
  ~ReplacingFile();
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates "<path>.kwtmp<pid>_<n>" exclusively (a name that exists, a link included, is never
  // opened). A path that names a folder, a device, a FIFO or a socket is refused. When path is a
  // regular file, the temporary gets its mode and, where the process may, its owner and group, so
  // that the replacement keeps what the person set on it.
  static Result<ReplacingFile> Create(const std::string& path);

  std::FILE* File() const { return file_; }

  // Closes the file; when `whole`, renames it over the path, otherwise (or when the close or the
  // rename fails) removes it. The error names the path.
  Status Commit(bool whole);

 private:
  void Discard();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temporary_;
};

// Removes the temporary files in the folder (not below it) that a ReplacingFile of a process that
// is gone left behind, as a killed run does; the temporaries of running processes stay. Returns
// how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

}  // namespace kw
