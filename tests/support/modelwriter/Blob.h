// A growing byte image with typed little-endian puts, and the deferred strings of a model file
// (names are written after the records, then their offsets are patched in).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kw::test {

class Blob {
 public:
  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
  std::vector<uint8_t>& bytes() { return bytes_; }

  // Appends count zero bytes and returns where they start.
  int64_t Reserve(int64_t count) {
    int64_t at = size();
    bytes_.resize(bytes_.size() + static_cast<size_t>(count), 0);
    return at;
  }
  template <class T>
  int64_t Append(const T& value) {
    int64_t at = Reserve(sizeof(T));
    Put(at, value);
    return at;
  }
  template <class T>
  void Put(int64_t at, const T& value) {
    std::memcpy(bytes_.data() + at, &value, sizeof(T));
  }
  template <class T>
  T Get(int64_t at) const {
    T value;
    std::memcpy(&value, bytes_.data() + at, sizeof(T));
    return value;
  }
  void PutInt(int64_t at, int64_t value) { Put<int32_t>(at, static_cast<int32_t>(value)); }
  void Align(int64_t to) {
    while (size() % to) bytes_.push_back(0);
  }

  // A string to write later: its offset (from `base`) goes into the i32 at `field`.
  void DeferString(int64_t field, int64_t base, std::string text) {
    strings_.push_back({field, base, std::move(text)});
  }
  // Writes every deferred string (each once per distinct text) and patches the fields.
  void WriteStrings() {
    std::vector<std::pair<std::string, int64_t>> written;
    for (const Pending& p : strings_) {
      int64_t at = -1;
      for (const auto& [text, pos] : written)
        if (text == p.text) at = pos;
      if (at < 0) {
        at = size();
        bytes_.insert(bytes_.end(), p.text.begin(), p.text.end());
        bytes_.push_back(0);
        written.push_back({p.text, at});
      }
      PutInt(p.field, at - p.base);
    }
    strings_.clear();
  }

 private:
  struct Pending {
    int64_t field;
    int64_t base;
    std::string text;
  };
  std::vector<uint8_t> bytes_;
  std::vector<Pending> strings_;
};

}  // namespace kw::test
