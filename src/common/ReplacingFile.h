// The file that will replace another: created beside it under a name of its own and renamed over
// it once whole. Every output file and every rewrite of a person's file is written this way, so
// that an earlier file of the same name stays whole until its replacement is (a kill or a full
// disk part-way leaves the old file), and a link planted under the name is replaced itself
// instead of having its target written.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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

  // Creates the temporary TemporaryName(path, this process, n) exclusively (a name that exists, a
  // link included, is never opened) and holds its lock while it lives, so that no cleanup takes
  // it for a leftover. A path that names a folder, a device, a FIFO or a socket is refused. When
  // path is a regular file, the replacement gets its mode and, where the process may, its owner
  // and group, so that it keeps what the person set on it.
  static Result<ReplacingFile> Create(const std::string& path);
  // The same for a rewrite of the file that was opened and read: `original` is the status of that
  // open file, whose identity the replacement takes.
  static Result<ReplacingFile> Create(const std::string& path, const struct stat& original);

  std::FILE* File() const { return file_; }
  const std::string& TemporaryPath() const { return temporary_; }

  // Closes the file; when `whole`, gives it the identity of the file it replaces and renames it
  // over the path, otherwise (or when a step fails) removes it. The error names the path.
  Status Commit(bool whole);

 private:
  static Result<ReplacingFile> Make(const std::string& path, std::optional<struct stat> identity);
  void Discard();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temporary_;
  // Given at the commit, after the writes: a write by an ordinary user clears the set-user and
  // set-group bits, and the temporary stays readable by its writer alone until then.
  std::optional<struct stat> identity_;
};

// The temporary of `path` made by process pid: "<path>.kwtmp<pid>_<n>".
std::string TemporaryName(const std::string& path, long pid, unsigned n);

// Removes the temporary files in the folder (not below it) that a process that is gone left
// behind, as a killed run does: those named as TemporaryName() makes them, and "<name>.kwtmp<pid>"
// of earlier versions' rewrites. When `of` is given, only the temporaries of the file of that
// name. A temporary of this process or of one that runs stays, and so does one whose lock is
// held. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder, std::string_view of = {});

}  // namespace kw
