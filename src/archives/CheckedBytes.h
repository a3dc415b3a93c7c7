// CheckedBytes: the one bounds-checked view over bytes read from an archive's directory. Every
// offset and count taken from the file goes through it; a read that does not fit gives an error
// naming the file, what was read and where. Positions are those of the whole file: the view holds
// the bytes of one region of it from `base` on (the directory tree of a VPK), or the first part
// of the file (a GMA, whose index has no stated length), `fileSize` bytes in all.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Result.h"

namespace kw {

static_assert(std::endian::native == std::endian::little,
              "archive records are read by copying little-endian bytes");

class CheckedBytes {
 public:
  // `region` names what the bytes are in messages ("the directory tree", "the file").
  CheckedBytes(std::span<const uint8_t> bytes, int64_t base, int64_t fileSize, std::string name,
               std::string region)
      : bytes_(bytes),
        base_(base),
        fileSize_(fileSize),
        name_(std::move(name)),
        region_(std::move(region)) {}

  // One little-endian value or packed record at pos.
  template <class T>
  Result<T> Read(int64_t pos, std::string_view what) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Holds(pos, sizeof(T))) return Outside(what, pos, sizeof(T));
    T value;
    std::memcpy(&value, bytes_.data() + (pos - base_), sizeof(T));
    return value;
  }

  // A zero-terminated string at pos, at most maxLength bytes before its terminator.
  Result<std::string_view> ReadString(int64_t pos, size_t maxLength, std::string_view what) const {
    if (!Holds(pos, 1)) return Outside(what, pos, 1);
    const char* start = reinterpret_cast<const char*>(bytes_.data()) + (pos - base_);
    const size_t room = static_cast<size_t>(End() - pos);
    const void* nul = std::memchr(start, 0, room < maxLength + 1 ? room : maxLength + 1);
    if (nul)
      return std::string_view(start, static_cast<size_t>(static_cast<const char*>(nul) - start));
    if (room > maxLength)
      return Fail(ErrorKind::Damaged, name_ + ": " + std::string(what) + " at offset " +
                                          std::to_string(pos) + " is longer than " +
                                          std::to_string(maxLength) + " bytes");
    if (End() < fileSize_) short_ = true;
    return Fail(ErrorKind::Damaged, name_ + ": " + std::string(what) + " at offset " +
                                        std::to_string(pos) +
                                        " is not terminated before the end of " + region_);
  }

  // True after a read failed only because the view holds less than the file: a longer view
  // may succeed.
  bool RanShort() const { return short_; }
  const std::string& name() const { return name_; }

 private:
  int64_t End() const { return base_ + static_cast<int64_t>(bytes_.size()); }
  bool Holds(int64_t pos, int64_t count) const {
    return pos >= base_ && count <= End() - pos && pos <= End();
  }
  Error Outside(std::string_view what, int64_t pos, int64_t count) const {
    if (End() < fileSize_) short_ = true;
    return Fail(ErrorKind::Damaged, name_ + ": " + std::string(what) + " (" +
                                        std::to_string(count) + " bytes at offset " +
                                        std::to_string(pos) + ") runs past the end of " + region_ +
                                        " (offset " + std::to_string(End()) + ")");
  }

  std::span<const uint8_t> bytes_;
  int64_t base_ = 0;
  int64_t fileSize_ = 0;
  std::string name_;
  std::string region_;
  mutable bool short_ = false;
};

}  // namespace kw
