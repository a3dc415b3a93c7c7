// What the model page tests share: every object a page's context names, the scripted file
// dialogs, and a driver that acts on modal dialogs as they open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/ModelPageContext.h"
#include "support/ScriptedFileDialogs.h"
#include "support/SharedPageObjects.h"

namespace kw::test {

// Every shared object of a page, held by one test.
using PageWorld = SharedPageObjects;

// Runs queued actions on modal dialogs as they open: each action names the dialog it expects (its
// object name, "CAnimationDialog") and runs once, when that dialog is the active modal one.
// Actions must not open a nested dialog themselves (the driver's timer does not run inside its own
// callback): ClickLater queues the click instead. A modal dialog that no action wants is rejected
// after about 5 s, so a faulty test fails instead of hanging.
class ModalDriver : public QObject {
 public:
  using Action = std::function<void(QDialog*)>;

  ModalDriver() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
    timer_.start();
  }
  void Then(const QString& dialogName, Action action) {
    actions_.push_back({dialogName, std::move(action)});
  }
  int Pending() const { return static_cast<int>(actions_.size()); }
  // The window titles of the dialogs acted on, in order.
  QStringList seen;

 private:
  struct Step {
    QString dialogName;
    Action action;
  };

  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      idleTicks_ = 0;
      return;
    }
    if (actions_.empty() || actions_.front().dialogName != dialog->objectName()) {
      if (++idleTicks_ > 1000) {
        qWarning("rejecting unexpected dialog %s", qPrintable(dialog->objectName()));
        dialog->reject();
        idleTicks_ = 0;
      }
      return;
    }
    idleTicks_ = 0;
    Step step = std::move(actions_.front());
    actions_.pop_front();
    seen << dialog->windowTitle();
    step.action(dialog);
  }

  QTimer timer_;
  std::deque<Step> actions_;
  int idleTicks_ = 0;
};

template <class W>
W* Find(QObject* root, const char* name) {
  W* widget = root->findChild<W*>(name);
  if (!widget) qWarning("no child named %s", name);
  return widget;
}

// Clicks now: for buttons that do not open a modal dialog.
inline void Click(QObject* root, const char* name) {
  auto* button = Find<QAbstractButton>(root, name);
  if (button) button->click();
}

// Clicks once control is back in the event loop: for buttons that open a modal dialog.
inline void ClickLater(QObject* root, const char* name) {
  auto* button = Find<QAbstractButton>(root, name);
  if (button) QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

inline void Type(QObject* root, const char* name, const QString& text) {
  auto* edit = Find<QLineEdit>(root, name);
  if (edit) edit->setText(text);
}

}  // namespace kw::test
