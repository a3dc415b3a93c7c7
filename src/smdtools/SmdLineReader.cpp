// Line splitting over translated blocks; lines are views into the block buffer, copied never.
#include "smdtools/SmdLineReader.h"

#include <algorithm>
#include <cstring>

namespace kw {

// Files hold no NUL as a rule: one search per block finds that out, not one per line.
std::string_view SmdLineReader::CutAtNul(size_t start, size_t length) {
  if (!nulKnown_ || nextNul_ < start) {
    const void* nul = std::memchr(buffer_.data() + start, '\0', buffer_.size() - start);
    nextNul_ = nul ? static_cast<const char*>(nul) - buffer_.data() : buffer_.size();
    nulKnown_ = true;
  }
  return std::string_view(buffer_.data() + start, std::min(length, nextNul_ - start));
}

bool SmdLineReader::Next(std::string_view& line) {
  for (;;) {
    const size_t available = buffer_.size() - pos_;
    const char* start = buffer_.data() + pos_;
    const size_t limit = std::min(available, kMaxLine);
    if (const void* feed = std::memchr(start, '\n', limit)) {
      const size_t length = static_cast<const char*>(feed) - start + 1;
      line = CutAtNul(pos_, length);
      pos_ += length;
      return true;
    }
    if (available >= kMaxLine || (ended_ && available > 0)) {
      line = CutAtNul(pos_, limit);
      pos_ += limit;
      return true;
    }
    if (ended_) return false;
    // Keep the unfinished line (under 499 bytes) and read the next block behind it.
    buffer_.erase(0, pos_);
    pos_ = 0;
    nulKnown_ = false;
    if (source_.Append(buffer_) == 0) ended_ = true;
  }
}

}  // namespace kw
