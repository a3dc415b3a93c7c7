// ByteReader: the one bounds-checked view over a file image of a compiled model. Every offset
// and count taken from a stranger's file goes through it, so nothing is ever read outside the
// image and a count the file cannot back is refused before any loop runs over it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Result.h"

namespace kw {

static_assert(std::endian::native == std::endian::little,
              "the model file records are read by copying little-endian bytes");

// A record copied out of an image together with the position of its first byte in that image
// (offset fields of a record count from that position).
template <class T>
struct Rec {
  int64_t pos = -1;
  T data{};

  const T* operator->() const { return &data; }
  const T& operator*() const { return data; }
  // Position of a field of this record plus the offset stored in it.
  int64_t At(int64_t relativeOffset) const { return pos + relativeOffset; }
};

class ByteReader;

// A run of `count` records of type T, `stride` bytes apart, checked to lie inside the image when
// it was made; element reads therefore cannot fail for an index below size().
template <class T>
class RecordArray {
 public:
  RecordArray() = default;

  int64_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  int64_t stride() const { return stride_; }
  int64_t PositionOf(int64_t i) const { return start_ + i * stride_; }

  // Element i; an index outside 0..size()-1 gives a zeroed record with position -1.
  Rec<T> operator[](int64_t i) const;
  // Element i, or an error naming the array when i is outside it.
  Result<Rec<T>> At(int64_t i) const;

  class iterator {
   public:
    using value_type = Rec<T>;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const RecordArray* a, int64_t i) : a_(a), i_(i) {}
    Rec<T> operator*() const { return (*a_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    const RecordArray* a_ = nullptr;
    int64_t i_ = 0;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, count_); }

 private:
  friend class ByteReader;
  const uint8_t* base_ = nullptr;  // the image; start_ and stride_ are inside it
  int64_t start_ = 0;
  int64_t count_ = 0;
  int64_t stride_ = sizeof(T);
  std::string_view what_;
};

class ByteReader {
 public:
  ByteReader() = default;
  // `label` names the file in messages ("model file", "strip file", ...); it must outlive the
  // reader (a string literal).
  ByteReader(std::span<const uint8_t> bytes, const char* label) : bytes_(bytes), label_(label) {}

  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
  const char* label() const { return label_; }
  std::span<const uint8_t> bytes() const { return bytes_; }

  // True when count elements of elementSize bytes starting at pos lie inside the image. The
  // count is compared with what the image could hold before anything is multiplied.
  bool Contains(int64_t pos, int64_t count, int64_t elementSize) const {
    if (pos < 0 || count < 0 || elementSize < 0 || pos > size()) return false;
    if (count == 0 || elementSize == 0) return true;
    int64_t room = size() - pos;
    if (count > room / elementSize) return false;
    return count * elementSize <= room;
  }

  // One little-endian value or packed record at pos.
  template <class T>
  Result<T> Read(int64_t pos, std::string_view what) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Contains(pos, 1, sizeof(T)))
      return Fail(ErrorKind::Damaged, OutOfRange(what, pos, 1, sizeof(T)));
    T value;
    std::memcpy(&value, bytes_.data() + pos, sizeof(T));
    return value;
  }
  template <class T>
  Result<Rec<T>> ReadRec(int64_t pos, std::string_view what) const {
    Result<T> r = Read<T>(pos, what);
    if (!r) return r.failure();
    return Rec<T>{pos, *r};
  }

  // `count` records of T, `stride` bytes apart (a stride below sizeof(T) is refused). `what`
  // names the table in messages and must outlive the array (a string literal).
  template <class T>
  Result<RecordArray<T>> Array(int64_t pos, int64_t count, std::string_view what,
                               int64_t stride = sizeof(T)) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (stride < static_cast<int64_t>(sizeof(T)))
      return Fail(ErrorKind::Damaged, std::string(label_) + ": " + std::string(what) +
                                          " read with a stride of " + std::to_string(stride) +
                                          " bytes, below the record size");
    if (count < 0)
      return Fail(ErrorKind::Damaged, std::string(label_) + ": " + std::string(what) +
                                          " has a negative count (" + std::to_string(count) + ")");
    RecordArray<T> a;
    a.what_ = what;
    // An empty table is valid wherever its offset points (files leave such offsets unset).
    if (count == 0) return a;
    // The last element needs only sizeof(T) bytes; the others a whole stride each.
    bool fits =
        Contains(pos, count - 1, stride) && Contains(pos + (count - 1) * stride, 1, sizeof(T));
    if (!fits) return Fail(ErrorKind::Damaged, OutOfRange(what, pos, count, stride));
    a.base_ = bytes_.data();
    a.start_ = pos;
    a.count_ = count;
    a.stride_ = stride;
    return a;
  }

  // Raw bytes [pos, pos + count).
  Result<std::span<const uint8_t>> Bytes(int64_t pos, int64_t count, std::string_view what) const {
    if (!Contains(pos, count, 1)) return Fail(ErrorKind::Damaged, OutOfRange(what, pos, count, 1));
    return bytes_.subspan(static_cast<size_t>(pos), static_cast<size_t>(count));
  }

  // A zero-terminated name at pos; the terminator must lie inside the image.
  Result<std::string_view> ReadName(int64_t pos, std::string_view what) const {
    if (pos < 0 || pos >= size()) return Fail(ErrorKind::Damaged, OutOfRange(what, pos, 1, 1));
    const char* start = reinterpret_cast<const char*>(bytes_.data()) + pos;
    const void* nul = std::memchr(start, 0, static_cast<size_t>(size() - pos));
    if (!nul)
      return Fail(ErrorKind::Damaged, std::string(label_) + ": " + std::string(what) +
                                          " at offset " + std::to_string(pos) +
                                          " is not terminated before the end of the file");
    return std::string_view(start, static_cast<const char*>(nul) - start);
  }

  // The message for a read that does not fit the image.
  std::string OutOfRange(std::string_view what, int64_t pos, int64_t count,
                         int64_t elementSize) const {
    std::string m = std::string(label_) + ": " + std::string(what);
    if (count != 1)
      m += " (" + std::to_string(count) + " x " + std::to_string(elementSize) + " bytes)";
    m += " at offset " + std::to_string(pos) + " lies outside the file (" + std::to_string(size()) +
         " bytes)";
    return m;
  }

 private:
  std::span<const uint8_t> bytes_;
  const char* label_ = "file";
};

// Many reads, one check: for the loops that read a few values per frame or per record, where a
// Result per value costs more than the value. Every read is bounds-checked like the reader's
// own; one that does not fit gives a zeroed value and is remembered (the first such read stays,
// later ones are zeroed too). The caller asks ok() once after the reads it needs together, and
// Error() names the first that did not fit in the reader's words.
class ByteCursor {
 public:
  explicit ByteCursor(const ByteReader& reader) : data_(reader.bytes().data()), reader_(&reader) {}

  bool ok() const { return failedSize_ == 0; }

  template <class T>
  T Read(int64_t pos) {
    T value{};
    ReadInto(pos, value);
    return value;
  }
  // The value at pos into out (zeroed when it does not fit); true when it fits.
  template <class T>
  bool ReadInto(int64_t pos, T& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!reader_->Contains(pos, 1, sizeof(T))) {
      Fault(pos, 1, sizeof(T));
      out = T{};
      return false;
    }
    std::memcpy(&out, data_ + pos, sizeof(T));
    return true;
  }
  // count elements of elementSize bytes from pos into out (nothing copied when they do not fit);
  // true when they fit.
  bool CopyOut(int64_t pos, int64_t count, int64_t elementSize, void* out) {
    if (!reader_->Contains(pos, count, elementSize)) {
      Fault(pos, count, elementSize);
      return false;
    }
    std::memcpy(out, data_ + pos, static_cast<size_t>(count * elementSize));
    return true;
  }

  // The first read that did not fit, named by `what` (a string with its position and size).
  std::string Error(std::string_view what) const {
    return reader_->OutOfRange(what, failedPos_, failedCount_, failedSize_);
  }

 private:
  void Fault(int64_t pos, int64_t count, int64_t elementSize) {
    if (!ok()) return;
    failedPos_ = pos;
    failedCount_ = count;
    failedSize_ = elementSize > 0 ? elementSize : 1;
  }

  const uint8_t* data_;
  const ByteReader* reader_;
  int64_t failedPos_ = 0;
  int64_t failedCount_ = 0;
  int64_t failedSize_ = 0;  // 0 while every read fitted
};

template <class T>
Rec<T> RecordArray<T>::operator[](int64_t i) const {
  Rec<T> r;
  if (i < 0 || i >= count_) return r;
  r.pos = PositionOf(i);
  std::memcpy(&r.data, base_ + r.pos, sizeof(T));
  return r;
}

template <class T>
Result<Rec<T>> RecordArray<T>::At(int64_t i) const {
  if (i < 0 || i >= count_)
    return Fail(ErrorKind::Damaged, std::string(what_) + " number " + std::to_string(i) +
                                        " is outside the table of " + std::to_string(count_));
  return (*this)[i];
}

}  // namespace kw
