// The Model Decompile tab's whole-game part: a folder or a VPK/GMA archive and a filter of entry
// patterns; "Decompile All" decompiles every model they hold, each into a folder of its own
// under the page's output folder, several side by side. The table shows one row per model with
// its verdict as it ends, the bar how many have ended; while it runs the button is its Stop.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "uikit/CFolderDialog.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QAbstractButton;

namespace kw {

class Job;
class Prompts;
struct JobVerdict;

class BatchDecompilePanel : public QWidget {
  Q_OBJECT
 public:
  // `outputFolder` gives the folder to decompile into (empty after a message: nothing runs),
  // `jobOptions` the page's option bits.
  BatchDecompilePanel(Prompts& prompts, std::function<std::string()> outputFolder,
                      std::function<int()> jobOptions, QWidget* parent = nullptr);
  ~BatchDecompilePanel() override;

  void SetFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }
  bool JobRunning() const;
  void StopJob();

 signals:
  void JobFinished(bool succeeded);

 private:
  void Start();
  void ShowModels(const std::vector<std::string>& names);
  void ShowProgressOf(int models);
  void ShowOutcome(int row, const QString& verdict, qint64 files, double seconds, int ended,
                   bool failed);

  std::function<std::string()> outputFolder_;
  std::function<int()> jobOptions_;
  QLineEdit* sourceEdit_ = nullptr;
  QLineEdit* filterEdit_ = nullptr;
  QAbstractButton* browseButton_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* table_ = nullptr;
  FolderPicker pickFolder_;
  Job* job_ = nullptr;
};

}  // namespace kw
