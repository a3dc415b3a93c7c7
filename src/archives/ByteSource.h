// ByteSource: bytes by position, from wherever they are kept. The archive readers read their
// directory through one, and every entry they hold is given out as one, so that a reader of
// models or textures takes a loose file, a VPK entry or a GMA entry alike.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/Result.h"

namespace kw {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The number of bytes there are.
  virtual int64_t Size() const = 0;
  // Fills `out` with the bytes from `offset`; an error (naming the source) when the range does
  // not lie inside [0, Size()) or the bytes cannot be read. Safe to call from several threads.
  virtual Status ReadAt(int64_t offset, std::span<uint8_t> out) const = 0;
  // What the source is, for messages ("models_dir.vpk", "models/a.mdl in models_dir.vpk").
  virtual const std::string& Name() const = 0;
};

// True when [offset, offset + count) lies inside [0, size), with no overflow on the way.
inline bool RangeInside(int64_t offset, int64_t count, int64_t size) {
  return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
}

// The message for a read outside a source.
std::string OutsideMessage(const std::string& name, int64_t offset, int64_t count, int64_t size);

// Bytes kept in memory.
class MemorySource final : public ByteSource {
 public:
  MemorySource(std::vector<uint8_t> bytes, std::string name)
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  Status ReadAt(int64_t offset, std::span<uint8_t> out) const override;
  const std::string& Name() const override { return name_; }

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
};

// The whole of a source read into memory.
Result<std::vector<uint8_t>> ReadWhole(const ByteSource& source);

}  // namespace kw
