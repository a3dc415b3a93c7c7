/*
 * Turns a worker's blocking prompt into a queued call on the GUI object's thread and holds the
 * worker on answered_ until that call stores an answer or SetClosing ends the wait. mutex_ guards
 * closing_ and the answer fields, which both threads touch.
 */
#include "tools/GuiThreadPrompts.h"

#include <QMetaObject>
#include <QThread>
#include <memory>
#include <string>

namespace kw {
namespace {

// One message on its way to the GUI thread and back.
struct PendingPrompt {
  std::string text;
  std::string title;
  PromptAnswer answer = PromptAnswer::Ok;
  bool done = false;
};

}  // namespace

PromptAnswer GuiThreadPrompts::Show(std::string_view text, std::string_view title, PromptIcon icon,
                                    PromptButtons buttons) {
  QObject* gui = guiObject_.data();
  if (!gui) return PromptAnswer::Ok;
  // A queued call could not run while this same thread waited for it, so the owner's thread shows
  // the message directly.
  if (QThread::currentThread() == gui->thread()) return target_.Show(text, title, icon, buttons);

  // Shared, because SetClosing can let the worker return while the queued call still holds the
  // message.
  auto pending = std::make_shared<PendingPrompt>();
  pending->text = text;
  pending->title = title;
  {
    std::lock_guard lock(mutex_);
    if (closing_) return PromptAnswer::Ok;
  }
  QMetaObject::invokeMethod(
      gui,
      [this, pending, icon, buttons] {
        {
          std::lock_guard lock(mutex_);
          if (closing_) return;
        }
        // Shown without holding the lock, so SetClosing can take mutex_ while the message is open.
        PromptAnswer answer = target_.Show(pending->text, pending->title, icon, buttons);
        std::lock_guard lock(mutex_);
        pending->answer = answer;
        pending->done = true;
        answered_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [&] { return pending->done || closing_; });
  return pending->done ? pending->answer : PromptAnswer::Ok;
}

void GuiThreadPrompts::SetClosing() {
  std::lock_guard lock(mutex_);
  closing_ = true;
  answered_.notify_all();
}

}  // namespace kw
