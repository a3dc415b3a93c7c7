// JobLog: the text a decompile job reports into. Every writer appends through AppendLog; the page
// copies the text into its status window while the job runs. The log owns the text and the
// mutex that guards it, so any thread may append; the job's caller owns the log.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace kw {

class JobLog {
 public:
  JobLog() = default;
  // Each appended text is also handed to onAppend, in order (under the log's lock).
  explicit JobLog(std::function<void(std::string_view)> onAppend)
      : onAppend_(std::move(onAppend)) {}

  void AppendLog(std::string_view text) {
    std::lock_guard lock(mutex_);
    text_.append(text);
    if (onAppend_) onAppend_(text);
  }
  std::string Snapshot() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::function<void(std::string_view)> onAppend_;
};

}  // namespace kw
