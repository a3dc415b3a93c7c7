// SmdLineReader: splits text into the lines an SMD reader sees. The file is read the way a text
// mode file of the system SMD files come from reads: every carriage return + line feed pair is
// one line feed, a lone carriage return stays. Lines are read through a 500-byte buffer, so one
// read takes at most 499 of those bytes: up to and including a line feed, or 499 bytes of a
// longer line, whose rest then comes as the next line. The reader sees each read as a C string:
// a NUL byte ends its text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "smdtools/BlockSource.h"

namespace kw {

class SmdLineReader {
 public:
  static constexpr size_t kLineBuffer = 500;
  static constexpr size_t kMaxLine = kLineBuffer - 1;

  explicit SmdLineReader(BlockSource& source) : source_(source) {}

  // The text of the next read: the line with its line feed, if it has one, cut at a NUL.
  // The view lives until the next call. False at the end of the input.
  bool Next(std::string_view& line);

 private:
  BlockSource& source_;
  std::string_view CutAtNul(size_t start, size_t length);

  std::string buffer_;  // bytes as in the file
  size_t pos_ = 0;
  size_t nextNul_ = 0;  // first NUL at or after pos_ (buffer_.size() when none); see nulKnown_
  bool nulKnown_ = false;
  bool ended_ = false;
};

// How many of the file's own bytes the read at `pos` takes: a pair counts as the one line feed
// it reads as. `bytes` must hold more than kMaxLine bytes from `pos`, or the rest of the input.
size_t RawReadLength(std::string_view bytes, size_t pos);

}  // namespace kw
