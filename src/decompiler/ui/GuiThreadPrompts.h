// A Prompts adapter for a worker thread: each message is shown on the thread that owns the
// given QObject (the GUI thread) through a blocking queued call, so the worker never touches a
// widget itself and waits for the person's answer as a message box call would.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>

#include "common/Prompts.h"

namespace kw {

class GuiThreadPrompts : public Prompts {
 public:
  GuiThreadPrompts(Prompts& target, QObject* guiObject) : target_(target), guiObject_(guiObject) {}

  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons buttons) override;

  // Once closing, messages are answered without being shown (the window is going away and the
  // GUI thread waits for the worker).
  void SetClosing() { closing_ = true; }

 private:
  Prompts& target_;
  QPointer<QObject> guiObject_;
  std::atomic<bool> closing_{false};
};

}  // namespace kw
