// A Prompts adapter for a worker thread: each message is shown on the thread that owns the given
// QObject (the GUI thread), and the worker waits for the person's answer as a message box call
// would. The worker never touches a widget itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <mutex>

#include "common/Prompts.h"

namespace kw {

class GuiThreadPrompts : public Prompts {
 public:
  GuiThreadPrompts(Prompts& target, QObject* guiObject) : target_(target), guiObject_(guiObject) {}

  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons buttons) override;

  // From the GUI thread, when the owner goes away mid-job: a message still waiting is answered
  // OK without being shown, and so is every later one, so the worker can end while the GUI thread
  // waits for it.
  void SetClosing();

 private:
  Prompts& target_;
  QPointer<QObject> guiObject_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool closing_ = false;
};

}  // namespace kw
