// The frame of the small help dialogs: a title, fixed text and an OK button.
#pragma once

#include <QDialog>

class QVBoxLayout;

namespace kw {

class HelpDialog : public QDialog {
  Q_OBJECT
 public:
  HelpDialog(const QString& title, const QString& objectName, QWidget* parent);

 protected:
  // A read-only multi-line field holding text with "\r\n" line ends.
  void AddTextField(const QString& text);
  void AddStaticText(const QString& text, const QString& objectName);
  QVBoxLayout* body() const { return body_; }

 private:
  QVBoxLayout* body_;
};

}  // namespace kw
