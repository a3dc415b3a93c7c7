// QtPrompts: QMessageBox with our text and title as given, on the window's thread.
#include "app/QtPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace kw {
namespace {

// None, and a value outside the enumeration, leaves the switch and gives a box without an icon.
QMessageBox::Icon ToQtIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return QMessageBox::Information;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Error:
      return QMessageBox::Critical;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok:
      break;
  }
  // Ok also serves a value the switch does not know, so the box has at least one button to close
  // it.
  return QMessageBox::Ok;
}

// A box that asks defaults to the answer that changes nothing, so that Enter pressed by habit
// (or after Escape closed the dialog behind it) never rewrites a file or stops a job.
QMessageBox::StandardButton SafeButton(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
      return QMessageBox::Cancel;
    case PromptButtons::YesNo:
      return QMessageBox::No;
    case PromptButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

PromptAnswer FromQtButton(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return PromptAnswer::Cancel;
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    // Ok arrives here along with every result not named above.
    default:
      return PromptAnswer::Ok;
  }
}

}  // namespace

PromptAnswer QtPrompts::Show(std::string_view text, std::string_view title, PromptIcon icon,
                             PromptButtons buttons) {
  // Our texts break lines with "\r\n"; the box needs plain line ends.
  QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  qtext.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QString qtitle = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  // A blocking queued call to the caller's own thread would deadlock, so the window's thread shows
  // the box directly.
  if (QThread::currentThread() == thread()) return ShowHere(qtext, qtitle, icon, buttons);
  // Cancel is what the caller gets if the call below cannot be delivered.
  PromptAnswer answer = PromptAnswer::Cancel;
  // The lambda may capture locals by reference because this thread stays blocked until it has run.
  // The window's thread must be processing events meanwhile: if it were itself waiting for this
  // worker, neither would continue.
  QMetaObject::invokeMethod(
      this, [&] { answer = ShowHere(qtext, qtitle, icon, buttons); }, Qt::BlockingQueuedConnection);
  return answer;
}

PromptAnswer QtPrompts::ShowHere(const QString& text, const QString& title, PromptIcon icon,
                                 PromptButtons buttons) {
  QMessageBox box(ToQtIcon(icon), title, text, ToQtButtons(buttons), QApplication::activeWindow());
  box.setDefaultButton(SafeButton(buttons));
  box.setEscapeButton(SafeButton(buttons));
  return FromQtButton(box.exec());
}

}  // namespace kw
