// Block reader over a file or bytes in memory.
#include "smdtools/BlockSource.h"

#include <algorithm>
#include <cerrno>

namespace kw {

BlockSource::BlockSource(std::FILE* file, size_t blockSize)
    : file_(file), blockSize_(std::max<size_t>(blockSize, 1)) {}

BlockSource::BlockSource(std::string_view bytes, size_t blockSize)
    : memory_(bytes), blockSize_(std::max<size_t>(blockSize, 1)) {}

std::string_view BlockSource::ReadRaw() {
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
    // Bytes in memory are handed out where they are: no copy into a block buffer.
    block = memory_.substr(0, std::min(blockSize_, memory_.size()));
    memory_.remove_prefix(block.size());
    if (memory_.empty()) ended_ = true;
  }
  return block;
}

size_t BlockSource::Append(std::string& out) {
  const std::string_view block = ReadRaw();
  out.append(block);
  return block.size();
}

}  // namespace kw
