// DecompilePage: tab page of the main window (Model Decompile).
// The Model Decompile tab. The person picks a compiled model and an output
// folder, sets the options and presses "Extract"; the decompile runs as a job while the
// status window shows its log live. One job at a time: while one runs, Extract is its Stop.
// With "Compile the result with studiomdl and compare it with the original" ticked, the job
// goes on to the round trip and the page's table shows each model's verdict.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelview/DiffHighlights.h"
#include "uikit/CFolderDialog.h"
#include "uikit/TabPage.h"

class QCheckBox;
class QLabel;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kw {

class SettingsStore;
class JobControl;
class Prompts;
class CDecompilerStatus;
class BatchDecompilePanel;
class FileDialogs;
class Job;
struct JobVerdict;
struct RoundTripVerdict;
class ScratchFolder;

class DecompilePage : public TabPage {
  Q_OBJECT
 public:
  DecompilePage(SettingsStore& settings, Prompts& prompts, QWidget* parent = nullptr);
  ~DecompilePage() override;

  // The platform's dialogs by default; tests put their own in.
  void SetFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }
  void SetFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }

  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;

  // The single model's job and the whole-game panel's.
  bool JobRunning() const override;
  void StopJobs() override;
  CDecompilerStatus* StatusWindow() const { return status_; }

 signals:
  void JobFinished(bool succeeded);

 private slots:
  void BrowseModel();
  void BrowseOutput();
  void Extract();

 private:
  void BuildControls();
  void LoadSettings();
  // The output folder as the job will use it: a relative one is taken from the home folder and
  // shown so; the folder is made when missing. Empty after a message.
  std::string PrepareOutputFolder();
  // <folder>/<model base name>, made when missing; empty after a message.
  std::string ModelFolderIn(const std::string& folder, const std::string& mdlPath);
  void JobEnded(const JobVerdict& verdict);
  // The round trip after the decompile, or nothing after a message (no studiomdl).
  std::optional<std::function<JobVerdict(JobControl&)>> RoundTripStep(const std::string& model,
                                                                      int options);
  void AddVerdictRow(const QString& model, const QString& verdict);
  // The round trip's original and rebuilt models side by side, what the diff reports highlighted.
  void CompareRow(int row);
  void RowChosen();

  SettingsStore& settings_;
  Prompts& prompts_;
  QLineEdit* modelEdit_ = nullptr;
  QLineEdit* outputEdit_ = nullptr;
  QAbstractButton* browseModelButton_ = nullptr;
  QAbstractButton* browseOutputButton_ = nullptr;
  QCheckBox* noWeightsCheck_ = nullptr;
  QCheckBox* keepRotationsCheck_ = nullptr;
  QCheckBox* exactFramesCheck_ = nullptr;
  QCheckBox* roundTripCheck_ = nullptr;
  QTableWidget* verdictTable_ = nullptr;
  QPushButton* compareButton_ = nullptr;
  // Per row of the table: the rebuilt model and the scratch folder holding it (kept while the
  // row can open it and while a window shows it); an empty rebuilt path when there is none.
  struct RowModels {
    QString original, rebuilt;
    ComparisonHighlights highlights;
    std::shared_ptr<ScratchFolder> scratch;
  };
  std::vector<RowModels> rows_;
  std::shared_ptr<ScratchFolder> scratch_;  // of the round trip running or last run
  QPushButton* extractButton_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  CDecompilerStatus* status_ = nullptr;
  BatchDecompilePanel* batchPanel_ = nullptr;

  FileDialogs* fileDialogs_;
  FolderPicker pickFolder_;

  Job* job_ = nullptr;    // a child of the page
  int filesWritten_ = 0;  // by the running job, counted from its log
};

}  // namespace kw
