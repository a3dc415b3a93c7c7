#include "uikit/ToolOutputRelay.h"

#include <utility>

namespace kw {

void ToolOutputRelay::Claim(QObject& owner, Receive receive) {
  owner_ = &owner;
  receive_ = std::move(receive);
}

void ToolOutputRelay::Append(std::string_view text) {
  if (owner_.isNull()) {
    receive_ = nullptr;  // the page is gone: nothing it captured may be reached again
    return;
  }
  if (receive_) receive_(text);
}

}  // namespace kw
