// JobStatusWindow: the modeless window that shows a job's log as it grows, a progress bar that is
// busy while the job runs and full once it has ended, and OK, which only hides it. The log ends
// with the job's verdict. The model compile, material compile and decompile windows are this
// window under their own titles.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kw {

class JobLogView;
struct JobVerdict;

class JobStatusWindow : public QDialog {
  Q_OBJECT
 public:
  JobStatusWindow(const QString& title, QWidget* parent);

  // A job starts: the log is emptied (or given its first text) and the bar is busy.
  void StartJob(const std::string& firstText = {});
  void AppendLog(const std::string& text);
  // Replaces the whole log text.
  void ShowLog(const std::string& text);
  // The job has ended: its verdict line, and the bar full.
  void FinishJob(const JobVerdict& verdict);
  // A job that knows how far it is: the bar shows done of total, with text ("row 2 of 5").
  void ShowProgress(int done, int total, const QString& text);
  // A job that knows its steps but not their number: the label beside the bar names the step
  // ("Progress: 4 files written"), the bar stays busy.
  void ShowStep(const QString& text);
  // Shows the window with its centre on the centre of widget's rectangle, its size unchanged.
  void ShowOver(const QWidget* widget);

  // The whole log text exactly as given ("\r\n" line ends).
  const std::string& LogText() const;
  JobLogView* LogView() const { return log_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  JobLogView* log_;
  QProgressBar* progress_;
  QLabel* progressLabel_;
  QPushButton* ok_;
};

}  // namespace kw
