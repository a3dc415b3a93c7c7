// TextModeSource: reads a file (or bytes in memory) block by block the way a text mode file of
// the system SMD files come from reads: every carriage return + line feed pair arrives as one
// line feed, a lone carriage return stays. Blocks keep memory flat whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace kw {

class TextModeSource {
 public:
  static constexpr size_t kDefaultBlock = 1 << 16;

  // Reads from an open file; the caller keeps ownership and closes it.
  explicit TextModeSource(std::FILE* file, size_t blockSize = kDefaultBlock);
  // Reads from bytes in memory (tests, fuzzing); they must outlive the source.
  explicit TextModeSource(std::string_view bytes, size_t blockSize = kDefaultBlock);

  // Appends the next translated block to `out`; returns how many bytes were appended, 0 at the
  // end of the input or after a read error (see Failed()).
  size_t Append(std::string& out);

  // Appends the next block as it is in the file, without translation, for writers that must
  // keep every byte; 0 at the end or after a read error. Not to be mixed with Append.
  size_t AppendRaw(std::string& out);

  bool Failed() const { return failed_; }
  int Errno() const { return errno_; }

 private:
  std::string_view ReadRaw();

  std::FILE* file_ = nullptr;
  std::string_view memory_;
  size_t blockSize_;
  std::string raw_;
  bool pendingCarriageReturn_ = false;
  bool ended_ = false;
  bool failed_ = false;
  int errno_ = 0;
};

}  // namespace kw
