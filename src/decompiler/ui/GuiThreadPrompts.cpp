#include "decompiler/ui/GuiThreadPrompts.h"

#include <QMetaObject>
#include <QThread>
#include <string>

namespace kw {

PromptAnswer GuiThreadPrompts::Show(std::string_view text, std::string_view title, PromptIcon icon,
                                    PromptButtons buttons) {
  QObject* gui = guiObject_.data();
  if (closing_ || !gui) return PromptAnswer::Ok;
  if (QThread::currentThread() == gui->thread()) return target_.Show(text, title, icon, buttons);
  // The views are copied: the worker's strings stay alive while it blocks, but copies keep the
  // call independent of that.
  std::string textCopy(text), titleCopy(title);
  PromptAnswer answer = PromptAnswer::Ok;
  QMetaObject::invokeMethod(
      gui, [&] { answer = target_.Show(textCopy, titleCopy, icon, buttons); },
      Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace kw
