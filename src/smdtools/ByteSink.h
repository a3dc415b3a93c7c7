// ByteSink: where the bytes of a rewritten file go, exactly as given: the temporary file of a
// rewrite, or a string in tests and fuzzing.
#pragma once

#include <string>
#include <string_view>

namespace kw {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // True once a write was lost; later writes are ignored.
  virtual bool Failed() const = 0;
};

class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  bool Failed() const override { return false; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace kw
