// Block reader with carriage return + line feed pairs turned into line feeds.
#include "smdtools/TextModeSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kw {

TextModeSource::TextModeSource(std::FILE* file, size_t blockSize)
    : file_(file), blockSize_(std::max<size_t>(blockSize, 1)) {}

TextModeSource::TextModeSource(std::string_view bytes, size_t blockSize)
    : memory_(bytes), blockSize_(std::max<size_t>(blockSize, 1)) {}

std::string_view TextModeSource::ReadRaw() {
  if (ended_) return {};
  std::string_view block;
  if (file_) {
    if (raw_.size() != blockSize_) raw_.resize(blockSize_);
    const size_t got = std::fread(raw_.data(), 1, blockSize_, file_);
    if (got < blockSize_) {
      ended_ = true;
      if (std::ferror(file_)) {
        failed_ = true;
        errno_ = errno;
      }
    }
    block = std::string_view(raw_.data(), got);
  } else {
    // Bytes in memory are translated where they are: no copy into a block buffer.
    block = memory_.substr(0, std::min(blockSize_, memory_.size()));
    memory_.remove_prefix(block.size());
    if (memory_.empty()) ended_ = true;
  }
  return block;
}

size_t TextModeSource::AppendRaw(std::string& out) {
  const std::string_view block = ReadRaw();
  out.append(block);
  return block.size();
}

size_t TextModeSource::Append(std::string& out) {
  const size_t before = out.size();
  // A block may end between a carriage return and its line feed; the return waits for the next
  // block to decide. Loop so that a block holding only that return still yields its byte.
  while (out.size() == before) {
    const std::string_view block = ReadRaw();
    const size_t length = block.size();
    if (length == 0) {
      if (pendingCarriageReturn_) out.push_back('\r');
      pendingCarriageReturn_ = false;
      break;
    }
    const char* data = block.data();
    size_t pos = 0;
    if (pendingCarriageReturn_) {
      pendingCarriageReturn_ = false;
      if (data[0] != '\n') out.push_back('\r');
    }
    while (pos < length) {
      const void* found = std::memchr(data + pos, '\r', length - pos);
      if (!found) {
        out.append(data + pos, length - pos);
        break;
      }
      size_t at = static_cast<const char*>(found) - data;
      out.append(data + pos, at - pos);
      if (at + 1 == length) {
        pendingCarriageReturn_ = true;  // decided by the next block
      } else if (data[at + 1] != '\n') {
        out.push_back('\r');
      }
      pos = at + 1;
    }
  }
  return out.size() - before;
}

}  // namespace kw
