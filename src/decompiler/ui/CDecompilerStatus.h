// CDecompilerStatus: the modeless "Decompiler Dialog" window that shows a decompile job's log as
// it grows, with a busy progress bar, and keeps the final text until the next job starts.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kw {

class CDecompilerStatus : public QDialog {
  Q_OBJECT
 public:
  explicit CDecompilerStatus(QWidget* parent = nullptr);

  // Empties the log and resets the progress bar to 0 of 0..100.
  void StartJob();
  // Appends text exactly as the job wrote it ("\r\n" line ends).
  void AppendLogText(const QString& text);
  void SetProgress(int value);

  // The whole log as the job wrote it.
  const QString& LogText() const { return log_; }

 private:
  QPlainTextEdit* logEdit_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QString log_;
};

}  // namespace kw
