// BlockSource: reads a file (or bytes in memory) block by block, every byte as it is, so that
// memory stays flat whatever the file's size. SmdLineReader makes lines of the blocks.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace kw {

class BlockSource {
 public:
  static constexpr size_t kDefaultBlock = 1 << 16;

  // Reads from an open file; the caller keeps ownership and closes it.
  explicit BlockSource(std::FILE* file, size_t blockSize = kDefaultBlock);
  // Reads from bytes in memory (tests, fuzzing); they must outlive the source.
  explicit BlockSource(std::string_view bytes, size_t blockSize = kDefaultBlock);

  // Appends the next block to `out`; returns how many bytes were appended, 0 at the end of the
  // input or after a read error (see Failed()).
  size_t Append(std::string& out);

  bool Failed() const { return failed_; }
  int Errno() const { return errno_; }

 private:
  std::string_view ReadRaw();

  std::FILE* file_ = nullptr;
  std::string_view memory_;
  size_t blockSize_;
  std::string raw_;
  bool ended_ = false;
  bool failed_ = false;
  int errno_ = 0;
};

}  // namespace kw
