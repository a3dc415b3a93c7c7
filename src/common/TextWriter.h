// TextWriter: the one buffered writer for generated text files (QC, SMD, VTA, .sc). Every "\n" is
// stored as "\r\n", the line end the SDK's tools and the files from Windows desktops use.
// A file is written to a temporary file beside its name and renamed over it on a successful
// Close() (ReplacingFile): a failure or a kill part-way leaves an earlier file of that name whole,
// and a link planted under the name is replaced, never written through.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/ReplacingFile.h"
#include "common/Result.h"

namespace kw {

// Bytes that several writers share (the files of one job): a writer whose text would take the
// total past `limit` fails from there on, and its file is not kept.
struct ByteBudget {
  explicit ByteBudget(int64_t bytes) : limit(bytes) {}
  const int64_t limit;
  std::atomic<int64_t> used{0};
  // Counts `bytes`; false when they do not fit (they are counted all the same).
  bool Spend(int64_t bytes) { return used.fetch_add(bytes) + bytes <= limit; }
};

class TextWriter {
 public:
  // Writes into the given string (tests, fuzzing, in-memory output).
  explicit TextWriter(std::string* memory);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  static Result<std::unique_ptr<TextWriter>> Create(const std::string& path);

  // Text with "\n" line ends; each becomes "\r\n".
  TextWriter& Write(std::string_view text);
  TextWriter& operator<<(std::string_view text) { return Write(text); }
  // Bytes exactly as given, no translation.
  TextWriter& WriteRaw(std::string_view bytes);
  // printf-style, for cold paths; hot loops use the Format.h appenders on a local string.
  TextWriter& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Every byte from here on is counted against `budget`.
  void ShareBudget(std::shared_ptr<ByteBudget> budget) { budget_ = std::move(budget); }

  uint64_t BytesWritten() const { return bytesWritten_; }
  bool Failed() const { return failed_; }

  // Flushes, closes and renames into place when every byte was written. A writer destroyed
  // without a successful Close() removes its temporary file and leaves the target untouched.
  Status Close();

 private:
  TextWriter(ReplacingFile file, std::string path);
  void Flush();
  void NoteWriteError();
  bool Spend(size_t bytes);

  std::string* memory_ = nullptr;
  ReplacingFile replacing_;
  std::FILE* file_ = nullptr;
  std::string path_;
  int writeErrno_ = 0;
  std::string buffer_;
  uint64_t bytesWritten_ = 0;
  bool failed_ = false;
  bool closed_ = false;
  std::shared_ptr<ByteBudget> budget_;
  bool overBudget_ = false;
};

// Whole-file helpers for small files.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);
Result<std::string> ReadWholeFile(const std::string& path);

}  // namespace kw
