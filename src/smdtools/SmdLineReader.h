// SmdLineReader: splits text into the lines an SMD reader sees. Lines are read through a
// 500-byte buffer, so one read takes at most 499 bytes: up to and including a line feed, or 499
// bytes of a longer line, whose rest then comes as the next line. The reader sees each read as
// a C string: a NUL byte ends its text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "smdtools/TextModeSource.h"

namespace kw {

class SmdLineReader {
 public:
  static constexpr size_t kLineBuffer = 500;
  static constexpr size_t kMaxLine = kLineBuffer - 1;

  explicit SmdLineReader(TextModeSource& source) : source_(source) {}

  // The text of the next read: the line with its line feed, if it has one, cut at a NUL byte.
  // The view lives until the next call. False at the end of the input.
  bool Next(std::string_view& line);

 private:
  TextModeSource& source_;
  std::string_view CutAtNul(size_t start, size_t length);

  std::string buffer_;
  size_t pos_ = 0;
  size_t nextNul_ = 0;  // first NUL at or after pos_ (buffer_.size() when none); see nulKnown_
  bool nulKnown_ = false;
  bool ended_ = false;
};

}  // namespace kw
