// JobLog: the text a decompile job reports into. Every writer appends through AppendLog; the page
// copies the text into its status window while the job runs. The mutex is owned by the job's
// caller together with the text.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace kw {

class JobLog {
 public:
  void AppendLog(std::string_view text) {
    std::lock_guard lock(mutex_);
    text_.append(text);
  }
  std::string Snapshot() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  // The part of the text after the first `from` bytes (for live views that append).
  std::string SnapshotFrom(size_t from) const {
    std::lock_guard lock(mutex_);
    return from < text_.size() ? text_.substr(from) : std::string();
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace kw
