// ToolOutputSink: the one slot that names the text receiving tool progress lines, or nothing.
// QC generation and the QC compile page make their own output text the target when they start;
// Append does nothing while no target is set. Used on the user-interface thread only; the
// application owns the one instance and hands it down by reference.
#pragma once

#include <string>
#include <string_view>

namespace kw {

class ToolOutputSink {
 public:
  void SetTarget(std::string* target) { target_ = target; }
  std::string* Target() const { return target_; }
  void Append(std::string_view text) {
    if (target_) target_->append(text);
  }

 private:
  std::string* target_ = nullptr;
};

}  // namespace kw
