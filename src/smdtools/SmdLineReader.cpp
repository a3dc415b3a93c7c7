// Line splitting over the file's blocks; lines are views into the block buffer, copied never.
#include "smdtools/SmdLineReader.h"

#include <algorithm>
#include <cstring>

namespace kw {

size_t RawReadLength(std::string_view bytes, size_t pos) {
  const size_t available = bytes.size() - pos;
  const char* start = bytes.data() + pos;
  // A read of kMaxLine bytes that ends in a pair spans one byte more of the file.
  constexpr size_t kReach = SmdLineReader::kMaxLine + 1;
  if (const void* feed = std::memchr(start, '\n', std::min(available, kReach))) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(feed) - start);
    const size_t textBytes = at + 1 - (at > 0 && start[at - 1] == '\r' ? 1 : 0);
    if (textBytes <= SmdLineReader::kMaxLine) return at + 1;
  }
  // No line feed within reach: kMaxLine bytes of a longer line (no pair among them, as its line
  // feed would have been found), or the last bytes of the input.
  return std::min(available, SmdLineReader::kMaxLine);
}

// Files hold no NUL as a rule: one search per block finds that out, not one per line.
std::string_view SmdLineReader::CutAtNul(size_t start, size_t length) {
  if (!nulKnown_ || nextNul_ < start) {
    const void* nul = std::memchr(buffer_.data() + start, '\0', buffer_.size() - start);
    nextNul_ =
        nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer_.data()) : buffer_.size();
    nulKnown_ = true;
  }
  return std::string_view(buffer_.data() + start, std::min(length, nextNul_ - start));
}

bool SmdLineReader::Next(std::string_view& line) {
  for (;;) {
    const size_t available = buffer_.size() - pos_;
    if (available > kMaxLine || (ended_ && available > 0)) {
      const size_t length = RawReadLength(buffer_, pos_);
      char* read = buffer_.data() + pos_;
      size_t textLength = length;
      // A pair ends the read; it becomes the one line feed it reads as, in the buffer itself.
      if (length >= 2 && read[length - 1] == '\n' && read[length - 2] == '\r') {
        read[length - 2] = '\n';
        --textLength;
      }
      line = CutAtNul(pos_, textLength);
      pos_ += length;
      return true;
    }
    if (ended_) return false;
    // Keep the unfinished bytes (at most one read's) and read the next block behind them.
    buffer_.erase(0, pos_);
    pos_ = 0;
    nulKnown_ = false;
    if (source_.Append(buffer_) == 0) ended_ = true;
  }
}

}  // namespace kw
