// CDecompilerDialog: the Model Decompile tab. The person picks a compiled model and an output
// folder, sets the two options and presses "Extract"; the decompile runs on a worker thread while
// the status window shows its log live. One job at a time: Extract is disabled while one runs.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "decompiler/JobLog.h"
#include "decompiler/job/DecompileJob.h"
#include "uikit/CFolderDialog.h"
#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

class QCheckBox;
class QLabel;
class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace kw {

class CDecompilerStatus;
class GuiThreadPrompts;

class CDecompilerDialog : public TabPage {
  Q_OBJECT
 public:
  CDecompilerDialog(PageContext& context, QWidget* parent = nullptr);
  ~CDecompilerDialog() override;

  // (parent, title, start path, filter) -> chosen file, empty on cancel.
  using FileChooser =
      std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
  // The platform's dialogs by default; tests put their own in.
  void SetModelFileChooser(FileChooser chooser) { chooseModelFile_ = std::move(chooser); }
  void SetFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }

  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;

  bool JobRunning() const { return worker_.joinable(); }
  CDecompilerStatus* StatusWindow() const { return status_; }
  const DecompileJobResult& LastResult() const { return lastResult_; }

 signals:
  void JobFinished(bool succeeded);

 private slots:
  void BrowseModel();
  void BrowseOutput();
  void Extract();
  void PollJob();

 private:
  void BuildControls();
  void LoadSettings();
  void ShowStatusWindow();
  void CopyNewLogText();

  PageContext& context_;
  QLineEdit* modelEdit_ = nullptr;
  QLineEdit* outputEdit_ = nullptr;
  QAbstractButton* browseModelButton_ = nullptr;
  QAbstractButton* browseOutputButton_ = nullptr;
  QCheckBox* noWeightsCheck_ = nullptr;
  QCheckBox* keepRotationsCheck_ = nullptr;
  QCheckBox* exactFramesCheck_ = nullptr;
  QPushButton* extractButton_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  CDecompilerStatus* status_ = nullptr;

  FileChooser chooseModelFile_;
  FolderPicker pickFolder_;

  // The running job: its log (the mutex lives inside), the worker, and what has been shown.
  std::unique_ptr<GuiThreadPrompts> workerPrompts_;
  std::unique_ptr<JobLog> log_;
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  DecompileJobResult workerResult_;
  DecompileJobResult lastResult_;
  size_t shownLength_ = 0;
  int counter_ = 0;
  QTimer pollTimer_;
};

}  // namespace kw
