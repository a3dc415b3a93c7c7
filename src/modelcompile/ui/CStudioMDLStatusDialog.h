// "StudioMDL Status": the modeless window showing a model compile's command line and the tool's
// output, live while studiomdl runs, with a progress bar. OK hides it; the page keeps it.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QPlainTextEdit;
class QProgressBar;

namespace kw {

class QtToolProgress;
class ToolProgress;

class CStudioMDLStatusDialog : public QDialog {
  Q_OBJECT
 public:
  // Control ids (template 135).
  enum Id { kLogEdit = 1021, kProgressBar = 1068 };

  explicit CStudioMDLStatusDialog(QWidget* parent = nullptr);
  ~CStudioMDLStatusDialog() override;

  // Shows text ("\r\n" line ends) in the log, replacing what was there.
  void ShowLog(const std::string& text);
  // The text last given to ShowLog, exactly.
  const std::string& LogText() const { return logText_; }
  ToolProgress* Progress();
  // Places the window's centre on the centre of widget's rectangle, keeping its size.
  void CentreOver(const QWidget* widget);

 private:
  QPlainTextEdit* log_;
  QProgressBar* progress_;
  std::unique_ptr<QtToolProgress> toolProgress_;
  std::string logText_;
};

}  // namespace kw
