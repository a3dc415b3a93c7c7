// CVtexStatusDialog: the "VTEX Log Dialog" window of the material compile: the log of the last
// vtex job, a progress bar that sweeps while vtex runs, and OK, which only hides it. Created on
// first use by the page and kept for later runs.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QProgressBar;

namespace kw {

class CVtexStatusDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CVtexStatusDialog(QWidget* owner);

  // The text exactly as the job made it ("\r\n" line ends); the view shows it with plain ones.
  void SetLogText(const std::string& text);
  const std::string& LogText() const { return text_; }
  QProgressBar* ProgressBar() const { return progress_; }

  // Its centre on the centre of the widget's rectangle on the screen, its size unchanged.
  void CentreOver(const QWidget* widget);

 private:
  std::string text_;
  QPlainTextEdit* log_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace kw
