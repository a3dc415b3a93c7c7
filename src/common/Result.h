// Result<T>: the value of a fallible operation or the reason it failed. No exceptions cross
// components. A reason has a kind, which callers test to choose what to do (kind()), and a text,
// which they show to the person (error()); no caller reads the text to tell failures apart.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kw {

// What went wrong, for the code that must react to it.
enum class ErrorKind {
  Failed,      // nothing finer to say
  NotFound,    // a named file or folder is not there
  Unreadable,  // it is there, but could not be opened or read
  Damaged,     // it was read, but its contents are not what they must be (cut short, an
               // offset or count that leaves the file, text that does not parse)
  Refused,     // a rule declined it (too large, unsafe, not allowed, a version or form this
               // program does not read)
  Io,          // writing, renaming or another call of the system failed
  Companion,   // the file itself was read, but a file that goes with it (a model's strip file)
               // is missing or unusable
};

struct Error {
  ErrorKind kind = ErrorKind::Failed;
  std::string message;
};

inline Error Fail(std::string message) {
  return Error{ErrorKind::Failed, std::move(message)};
}
inline Error Fail(ErrorKind kind, std::string message) {
  return Error{kind, std::move(message)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  // On a temporary the value is moved out, so `for (auto& x : *MakeList())` owns what it walks
  // instead of referring into a Result that has already died.
  T value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  const std::string& error() const { return std::get<1>(state_).message; }
  ErrorKind kind() const { return std::get<1>(state_).kind; }
  // The whole reason, to hand on unchanged.
  const Error& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failed_(true), error_(std::move(error)) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_.message; }
  ErrorKind kind() const { return error_.kind; }
  const Error& failure() const { return error_; }

 private:
  bool failed_ = false;
  Error error_;
};

using Status = Result<void>;

inline Status Ok() {
  return Status();
}

}  // namespace kw
