// SmdLineReader: splits text into the lines an SMD reader sees. Lines are read through a
// 500-byte buffer, so one read takes at most 499 bytes: up to and including a line feed, or 499
// bytes of a longer line, whose rest then comes as the next line.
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

  // The next line with its line feed, if it has one; the view lives until the next call.
  // False at the end of the input.
  bool Next(std::string_view& line);

 private:
  TextModeSource& source_;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
};

}  // namespace kw
