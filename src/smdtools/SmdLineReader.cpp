// Line splitting over translated blocks; lines are views into the block buffer, copied never.
#include "smdtools/SmdLineReader.h"

#include <algorithm>
#include <cstring>

namespace kw {

bool SmdLineReader::Next(std::string_view& line) {
  for (;;) {
    const size_t available = buffer_.size() - pos_;
    const char* start = buffer_.data() + pos_;
    const size_t limit = std::min(available, kMaxLine);
    if (const void* feed = std::memchr(start, '\n', limit)) {
      const size_t length = static_cast<const char*>(feed) - start + 1;
      line = std::string_view(start, length);
      pos_ += length;
      return true;
    }
    if (available >= kMaxLine || (ended_ && available > 0)) {
      line = std::string_view(start, limit);
      pos_ += limit;
      return true;
    }
    if (ended_) return false;
    // Keep the unfinished line (under 499 bytes) and read the next block behind it.
    buffer_.erase(0, pos_);
    pos_ = 0;
    if (source_.Append(buffer_) == 0) ended_ = true;
  }
}

}  // namespace kw
