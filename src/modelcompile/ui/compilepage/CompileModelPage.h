// CompileModelPage: sub-page "Compile Model" of the Model Compile tab.
// The "Compile Model" page: the model project's fields, the sequence list, and the buttons that
// open the item and option dialogs, load and save the project, show the reference SMD's
// information, start the model viewer and compile. Every operation reads the controls at the
// moment it runs.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/ModelPageContext.h"
#include "uikit/TabPage.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kw {

class CStudioMDLStatusDialog;
class FileDialogs;
class Job;
struct JobVerdict;

// The name a project is saved under: the chosen name, with ".sc" added unless it has it.
std::string ProjectFileNameFor(const std::string& chosen);

class CompileModelPage : public TabPage {
  Q_OBJECT
 public:
  CompileModelPage(const ModelPageContext& context, QWidget* parent = nullptr);
  ~CompileModelPage() override;

  // Files dropped on the window; pointInPage is in this page's coordinates.
  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  // The project store of the main window's close: page fields and options into the settings and
  // the project document.
  void StoreSettings() override;
  QString ProjectName() const override;
  bool JobRunning() const override;
  void StopJobs() override;

  // Tests answer the file dialogs; the page does not own them.
  void SetFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }
  // The status window, once the first compile has created it.
  CStudioMDLStatusDialog* StatusWindow() const { return status_; }

 public slots:
  // The material page's compiled material directory; the page has no other way to change it.
  void SetMaterialDirectory(const QString& directory);

 private:
  void BuildControls();
  QWidget* BuildReferenceAndSequences();
  QWidget* BuildCollisionAndMaterials();
  QWidget* BuildBottomButtons();
  void ConnectHandlers();

  void LoadFromSettings();
  // The controls into context.project, and back.
  void ReadControls();
  void ShowProject();
  void FillSequenceRows();
  void ApplyEnablingRules();
  void UpdateSequenceControls();

  void BrowseReference();
  void BrowseCollision();
  void AddSequence(const std::string& smdFile);
  void AddSequencesNamedAfterFiles(const QStringList& files);
  void AppendSequence(SequenceItem sequence);
  void RestoreSession();
  void ShowSessionNote(const std::string& text);
  void AnnounceProjectName();
  void PreviewQcScript();
  void EditSequences();
  void RemoveSequences();
  void ShowSequenceRow(int row, const SequenceItem& sequence);
  void OpenModelOptions();
  void LoadProject();
  void SaveProject();
  void ShowSmdInfo();
  void ViewModel();
  void StartCompile();
  void CompileFinished(const JobVerdict& verdict);
  // The status window's text becomes the tool output relay's target, emptied; lines that arrive
  // while a compile is under way are held back until it has ended.
  void ClaimToolOutput();
  void ReceiveToolOutput(std::string_view text);
  void ShowHeldToolOutput();

  ModelPageContext context_;  // references only: copied, not owned
  FileDialogs* fileDialogs_;
  CStudioMDLStatusDialog* status_ = nullptr;  // created at the first compile
  Job* job_ = nullptr;                        // a child of the page
  // Tool output relay lines that came during the current compile, shown when it ends, after the
  // tool's own output, so that they never split one of its lines.
  std::string heldToolOutput_;
  bool holdToolOutput_ = false;

  QLineEdit* modelFile_ = nullptr;
  QComboBox* modelType_ = nullptr;
  QLineEdit* referenceSmd_ = nullptr;
  QCheckBox* useReferenceForSequences_ = nullptr;
  QTreeWidget* sequences_ = nullptr;
  QPushButton* addSequence_ = nullptr;
  QPushButton* removeSequence_ = nullptr;
  QPushButton* editSequence_ = nullptr;
  QCheckBox* useReferenceForCollision_ = nullptr;
  QLineEdit* collisionFile_ = nullptr;
  QLineEdit* materialDirectory_ = nullptr;
  QAbstractButton* referenceBrowse_ = nullptr;
  QAbstractButton* collisionBrowse_ = nullptr;
  QAbstractButton* collisionHelp_ = nullptr;
  QAbstractButton* materialHelp_ = nullptr;
  QAbstractButton* options_ = nullptr;
  QAbstractButton* load_ = nullptr;
  QAbstractButton* save_ = nullptr;
  QAbstractButton* smdInfo_ = nullptr;
  QAbstractButton* view_ = nullptr;
  QAbstractButton* compile_ = nullptr;
  QPushButton* previewQc_ = nullptr;
  QLabel* sessionNote_ = nullptr;  // which project the last session left, when one was restored
};

}  // namespace kw
