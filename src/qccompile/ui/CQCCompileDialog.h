// CQCCompileDialog: sub-page "Compile w/Existing QC" of the Model Compile tab.
// The "Compile w/Existing QC" page: names a QC file (typed, browsed for or dropped on its field),
// opens it in its editor, and compiles it with studiomdl, showing the command line and the tool's
// output in its own output box.
#pragma once

#include <memory>
#include <string>

#include "uikit/TabPage.h"

class QAbstractButton;
class QLineEdit;
class QProgressBar;

namespace kw {

class SettingsStore;
class Prompts;
class Shell;
class FileDialogs;
class Job;
class JobButton;
class JobLogView;
struct JobVerdict;

class CQCCompileDialog : public TabPage {
  Q_OBJECT
 public:
  // Control ids.
  enum Id {
    kQcGroup = 1063,
    kQcFileEdit = 1046,
    kBrowse = 1066,
    kCompile = 1001,
    kEditQc = 1050,
    kProgressBar = 1068,
    kOutputEdit = 1004,
  };

  CQCCompileDialog(SettingsStore& settings, Prompts& prompts, Shell& shell,
                   QWidget* parent = nullptr);
  ~CQCCompileDialog() override;

  // Only a drop on the QC path field counts: its first file becomes the path.
  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  void StoreSettings() override { StoreQcFileSetting(); }
  // "QC File" = the current text of the QC path field.
  void StoreQcFileSetting();

  void SetFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }
  // The page's output text exactly as built ("\r\n" line ends).
  const std::string& OutputText() const;

 private:
  void Browse();
  void EditQc();
  void StartCompile();
  void AppendOutput(const std::string& text);
  void CompileFinished(const JobVerdict& verdict);

  SettingsStore& settings_;
  Prompts& prompts_;
  Shell& shell_;
  FileDialogs* fileDialogs_;
  std::string output_;  // the tool output target: lines other pages send while compiling
  Job* job_ = nullptr;  // a child of the page

  QLineEdit* qcFile_;
  QAbstractButton* browse_;
  QAbstractButton* compile_;
  QAbstractButton* editQc_;
  QProgressBar* progress_;
  JobLogView* outputBox_;
  JobButton* compileButton_;
};

}  // namespace kw
