// QcCompilePage: sub-page "Compile w/Existing QC" of the Model Compile tab.
// The "Compile w/Existing QC" page: names a QC file (typed, browsed for or dropped on its field),
// opens it in its editor, and compiles it with studiomdl, showing the command line and the tool's
// output in its own output box.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "uikit/TabPage.h"

class QAbstractButton;
class QLineEdit;
class QProgressBar;

namespace kw {

// What "Edit QC" says when nothing on the desktop opens a QC file: where this system keeps the
// choice of program, and the editor variables the page falls back on.
#ifdef _WIN32
inline constexpr const char* kNoQcEditorText =
    "No program is set up to open .qc files.\r\nChoose one with \"Open with\" in Explorer.";
#else
inline constexpr const char* kNoQcEditorText =
    "No program is set up to open .qc files.\r\nChoose one with \"Open With\" in your file "
    "manager (it is kept by xdg-mime), or name your editor in $VISUAL or $EDITOR.";
#endif

class SettingsStore;
class Prompts;
class Shell;
class FileDialogs;
class Job;
class JobButton;
class JobLogView;
class ToolOutputRelay;
struct JobVerdict;

class QcCompilePage : public TabPage {
  Q_OBJECT
 public:
  // The page claims toolOutput for its output text whenever a compile starts.
  QcCompilePage(SettingsStore& settings, Prompts& prompts, Shell& shell,
                ToolOutputRelay& toolOutput, QWidget* parent = nullptr);
  ~QcCompilePage() override;

  // Only a drop on the QC path field counts: its first file becomes the path.
  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  void StoreSettings() override { StoreQcFileSetting(); }
  bool JobRunning() const override;
  void StopJobs() override;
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
  void ReceiveToolOutput(std::string_view text);
  void ShowHeldToolOutput();

  SettingsStore& settings_;
  Prompts& prompts_;
  Shell& shell_;
  ToolOutputRelay& toolOutput_;
  FileDialogs* fileDialogs_;
  // Tool output relay lines that came during the current compile, shown when it ends, after the
  // tool's own output, so that they never split one of its lines.
  std::string heldToolOutput_;
  bool holdToolOutput_ = false;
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
