// The Prompts port on Qt: a modal message box over the active window. A call from a worker
// thread is carried to the window's thread and waits there for the answer.
#pragma once

#include <QObject>

#include "common/Prompts.h"

namespace kw {

class QtPrompts : public QObject, public Prompts {
  Q_OBJECT
 public:
  // Created on the window's thread.
  explicit QtPrompts(QObject* parent = nullptr) : QObject(parent) {}
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons buttons) override;

 private:
  PromptAnswer ShowHere(const QString& text, const QString& title, PromptIcon icon,
                        PromptButtons buttons);
};

}  // namespace kw
