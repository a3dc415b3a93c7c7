// ToolOutputRelay: where tool progress lines that belong to no page of their own are shown. A
// page that starts a run of its own claims the relay for its output text; the lines then go to
// that page only, until another page claims it or the page is destroyed (the claim ends with the
// page by itself: the relay holds it through a guarded pointer). With no claim, lines are
// dropped. One relay lives for the whole run, owned by the application; user-interface thread
// only.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string_view>

namespace kw {

class ToolOutputRelay {
 public:
  using Receive = std::function<void(std::string_view text)>;

  ToolOutputRelay() = default;
  ToolOutputRelay(const ToolOutputRelay&) = delete;
  ToolOutputRelay& operator=(const ToolOutputRelay&) = delete;

  // From now on every Append goes to receive, while owner lives. The owner empties its own text
  // when it claims; the relay does not know what the text is.
  void Claim(QObject& owner, Receive receive);
  // Gives the text to the page that claimed last, if it is still there; otherwise drops it.
  void Append(std::string_view text);
  // The page that claimed last, or null when none has or it is gone.
  QObject* Owner() const { return owner_.data(); }

 private:
  QPointer<QObject> owner_;
  Receive receive_;
};

}  // namespace kw
