// The "Compile Model" page's handlers: settings, enabling rules, the sequence list, drops, the
// project file, the dialogs, the model viewer and the compile.
#include "modelcompile/ui/compilepage/CMDLDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ModelCompile.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "modelcompile/QcGenerator.h"
#include "modelcompile/ui/compilepage/CCollisionHelpDialog.h"
#include "modelcompile/ui/compilepage/CMdlMatDialog.h"
#include "modelcompile/ui/compilepage/CStudioMDLStatusDialog.h"
#include "modelcompile/ui/itemkit/ItemRules.h"
#include "modelcompile/ui/modeloptions/CModelOptionsDialog.h"
#include "modelcompile/ui/sequence/CAnimationDialog.h"
#include "modelview/ui/ModelViewWindow.h"
#include "smdtools/ui/CRefSMDInfo.h"
#include "tools/Job.h"
#include "tools/SdkTools.h"
#include "tools/ToolRunner.h"
#include "uikit/FileDialogs.h"
#include "uikit/JobButton.h"
#include "uikit/JobLogView.h"
#include "uikit/PageWidgets.h"
#include "uikit/ToolOutputRelay.h"

namespace kw {
namespace {

constexpr const char* kProjectFilter = "Kilnworks CFG File (*.sc)|*.sc|";
constexpr const char* kProjectTitle = "Name of Config File";

}  // namespace

CMDLDialog::CMDLDialog(const ModelPageContext& context, QWidget* parent)
    : TabPage(parent), context_(context), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("CMDLDialog");
  BuildControls();
  job_ = new Job(context_.prompts, this);
  ConnectHandlers();
  LoadFromSettings();
}

CMDLDialog::~CMDLDialog() = default;

void CMDLDialog::ConnectHandlers() {
  connect(referenceBrowse_, &QAbstractButton::clicked, this, &CMDLDialog::BrowseReference);
  connect(collisionBrowse_, &QAbstractButton::clicked, this, &CMDLDialog::BrowseCollision);
  connect(useReferenceForSequences_, &QCheckBox::clicked, this,
          &CMDLDialog::UpdateSequenceControls);
  connect(useReferenceForCollision_, &QCheckBox::clicked, this,
          [this](bool ticked) { collisionFile_->setEnabled(!ticked); });
  connect(modelType_, &QComboBox::currentIndexChanged, this, &CMDLDialog::ApplyEnablingRules);
  connect(addSequence_, &QPushButton::clicked, this, [this] { AddSequence(std::string()); });
  connect(editSequence_, &QPushButton::clicked, this, &CMDLDialog::EditSequences);
  connect(removeSequence_, &QPushButton::clicked, this, &CMDLDialog::RemoveSequences);
  connect(options_, &QAbstractButton::clicked, this, &CMDLDialog::OpenModelOptions);
  connect(load_, &QAbstractButton::clicked, this, &CMDLDialog::LoadProject);
  connect(save_, &QAbstractButton::clicked, this, &CMDLDialog::SaveProject);
  connect(smdInfo_, &QAbstractButton::clicked, this, &CMDLDialog::ShowSmdInfo);
  connect(view_, &QAbstractButton::clicked, this, &CMDLDialog::ViewModel);
  new JobButton(compile_, *job_, [this] { StartCompile(); });
  connect(job_, &Job::Output, this, [this](const std::string& text) {
    if (status_) status_->AppendLog(text);
  });
  connect(job_, &Job::Finished, this, &CMDLDialog::CompileFinished);
  connect(materialHelp_, &QAbstractButton::clicked, this, [this] { CMdlMatDialog(this).exec(); });
  connect(collisionHelp_, &QAbstractButton::clicked, this,
          [this] { CCollisionHelpDialog(context_.shell, this).exec(); });
}

void CMDLDialog::LoadFromSettings() {
  std::string materialDirectory = context_.project.materialDirectory;
  context_.project = ReadModelProjectSettings(context_.settings);
  context_.project.materialDirectory = materialDirectory;
  ShowProject();
  FillSequenceRows();
}

void CMDLDialog::ShowProject() {
  const ModelProject& project = context_.project;
  modelFile_->setText(Q(project.modelFile));
  referenceSmd_->setText(Q(project.referenceSmd));
  collisionFile_->setText(Q(project.collisionFile));
  useReferenceForSequences_->setChecked(project.useReferenceForSequences);
  useReferenceForCollision_->setChecked(project.useReferenceForCollision);
  collisionFile_->setEnabled(!project.useReferenceForCollision);
  materialDirectory_->setText(Q(project.materialDirectory));
  int type = static_cast<int>(project.modelType);
  // A stored type outside the list leaves the list without a selection.
  QSignalBlocker quiet(modelType_);
  modelType_->setCurrentIndex(type >= 0 && type < kModelTypeCount ? type : -1);
  ApplyEnablingRules();
}

void CMDLDialog::ReadControls() {
  ModelProject& project = context_.project;
  project.modelFile = S(modelFile_->text());
  // No selection keeps the stored (out of range) type, which means neither static nor physics.
  if (modelType_->currentIndex() >= 0)
    project.modelType = static_cast<ModelType>(modelType_->currentIndex());
  project.referenceSmd = S(referenceSmd_->text());
  project.useReferenceForSequences = useReferenceForSequences_->isChecked();
  project.collisionFile = S(collisionFile_->text());
  project.useReferenceForCollision = useReferenceForCollision_->isChecked();
  project.materialDirectory = S(materialDirectory_->text());
}

void CMDLDialog::FillSequenceRows() {
  sequences_->clear();
  for (size_t i = 0; i < context_.itemLists.sequences.Count(); ++i) {
    new QTreeWidgetItem(sequences_);
    ShowSequenceRow(static_cast<int>(i), context_.itemLists.sequences.At(i));
  }
}

void CMDLDialog::ShowSequenceRow(int row, const SequenceItem& sequence) {
  QTreeWidgetItem* item = sequences_->topLevelItem(row);
  if (!item) return;
  item->setText(0, Q(sequence.name));
  item->setText(1, Q(sequence.smdFile));
  FitColumns(sequences_);
}

void CMDLDialog::ApplyEnablingRules() {
  if (modelType_->currentIndex() == static_cast<int>(ModelType::PropStatic)) {
    useReferenceForSequences_->setChecked(true);
    useReferenceForSequences_->setEnabled(false);
  } else {
    useReferenceForSequences_->setEnabled(true);
  }
  UpdateSequenceControls();
}

void CMDLDialog::UpdateSequenceControls() {
  bool listEnabled = !useReferenceForSequences_->isChecked();
  for (QWidget* control :
       {static_cast<QWidget*>(sequences_), static_cast<QWidget*>(addSequence_),
        static_cast<QWidget*>(editSequence_), static_cast<QWidget*>(removeSequence_)})
    control->setEnabled(listEnabled);
}

void CMDLDialog::SetMaterialDirectory(const QString& directory) {
  materialDirectory_->setText(directory);
  context_.project.materialDirectory = S(directory);
}

void CMDLDialog::StoreSettings() {
  ReadControls();
  StoreProject(context_.project, context_.modelOptions, context_.itemLists, context_.settings,
               context_.projectDocument);
}

void CMDLDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  const QString& file = files.front();
  if (DropHits(referenceSmd_, this, pointInPage))
    referenceSmd_->setText(file);
  else if (DropHits(sequences_, this, pointInPage))
    AddSequence(S(file));
  else if (DropHits(collisionFile_, this, pointInPage))
    collisionFile_->setText(file);
}

void CMDLDialog::BrowseReference() {
  FileDialogRequest request{"All Files (*.smd)|*.smd|", "Name of Reference SMD File",
                            ProposedName(referenceSmd_->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    referenceSmd_->setText(*chosen);
}

void CMDLDialog::BrowseCollision() {
  if (useReferenceForCollision_->isChecked()) return;
  FileDialogRequest request{"HL2 Files (*.smd,*.qc, *.qci)|*.smd;*.qc;*.qci|",
                            "Name of Collision SMD or QC File",
                            ProposedName(collisionFile_->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    collisionFile_->setText(*chosen);
}

void CMDLDialog::AddSequence(const std::string& smdFile) {
  SequenceItem sequence;
  sequence.fps = 30.0;
  sequence.smdFile = smdFile;
  CAnimationDialog dialog(context_.prompts, *fileDialogs_, sequence, this);
  if (dialog.exec() != QDialog::Accepted) return;
  context_.itemLists.sequences.Append(std::move(sequence));
  new QTreeWidgetItem(sequences_);
  ShowSequenceRow(sequences_->topLevelItemCount() - 1,
                  context_.itemLists.sequences.At(context_.itemLists.sequences.Count() - 1));
}

void CMDLDialog::EditSequences() {
  QList<QTreeWidgetItem*> selected = sequences_->selectedItems();
  if (selected.isEmpty()) {
    context_.prompts.Tell(kNoItemsSelected, kWarningTitle, PromptIcon::Warning);
    return;
  }
  std::vector<int> rows;
  for (QTreeWidgetItem* item : selected) rows.push_back(sequences_->indexOfTopLevelItem(item));
  std::sort(rows.begin(), rows.end());
  // Row i shows record i, so each row edits its own record, whatever the names: two sequences
  // may share one.
  ItemList<SequenceItem>& list = context_.itemLists.sequences;
  for (int row : rows) {
    // Rows come from the list's own selection, so row is never negative.
    if (static_cast<size_t>(row) >= list.Count()) {
      std::string name = S(sequences_->topLevelItem(row)->text(0));
      context_.prompts.Tell("Internal Error, Can't find animation with name " + name, kErrorTitle,
                            PromptIcon::Error);
      continue;
    }
    SequenceItem& sequence = list.At(static_cast<size_t>(row));
    CAnimationDialog(context_.prompts, *fileDialogs_, sequence, this).exec();
    ShowSequenceRow(row, sequence);
  }
}

void CMDLDialog::RemoveSequences() {
  QList<QTreeWidgetItem*> selected = sequences_->selectedItems();
  if (selected.isEmpty()) {
    context_.prompts.Tell(kNoItemsSelected, kWarningTitle, PromptIcon::Warning);
    return;
  }
  std::vector<int> rows;
  for (QTreeWidgetItem* item : selected) rows.push_back(sequences_->indexOfTopLevelItem(item));
  // From the bottom up, so the rows still to go keep their positions. Row i shows record i, so
  // each row takes exactly its own record with it, whatever the names.
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    context_.itemLists.sequences.RemoveAt(row);
    delete sequences_->takeTopLevelItem(row);
  }
  FitColumns(sequences_);
}

void CMDLDialog::OpenModelOptions() {
  CModelOptionsDialog(context_.modelOptions, context_.itemLists, context_.settings,
                      context_.prompts, *fileDialogs_, this)
      .exec();
}

void CMDLDialog::SaveProject() {
  ReadControls();
  StoreProject(context_.project, context_.modelOptions, context_.itemLists, context_.settings,
               context_.projectDocument);
  FileDialogRequest request{kProjectFilter, kProjectTitle,
                            ProposedName(Q(context_.project.configFile))};
  std::optional<QString> chosen = fileDialogs_->SaveFile(this, request);
  if (!chosen) return;
  SaveProjectFile(S(*chosen), context_.project, context_.modelOptions, context_.itemLists,
                  context_.settings, context_.projectDocument, context_.prompts);
}

void CMDLDialog::LoadProject() {
  FileDialogRequest request{kProjectFilter, kProjectTitle,
                            ProposedName(Q(context_.project.configFile)), false};
  std::optional<QString> chosen = fileDialogs_->OpenFile(this, request);
  if (!chosen) return;
  ReadControls();
  if (!LoadProjectFile(S(*chosen), context_.project, context_.modelOptions, context_.itemLists,
                       context_.projectDocument, context_.prompts))
    return;
  ShowProject();
  FillSequenceRows();
}

void CMDLDialog::ShowSmdInfo() {
  CRefSMDInfo(S(referenceSmd_->text()), context_.prompts, this).exec();
}

void CMDLDialog::ViewModel() {
  // Without hlmv.exe in the tools folder, the compiled model opens in the program's own view.
  if (!ToolRunner::FileExists(LocateSdkTool(context_.settings, kModelViewerTool).program())) {
    OpenModelView(
        Q(context_.settings.Get(settings::kGameDirectory) + "/models/" + S(modelFile_->text())),
        this);
    return;
  }
  StartModelViewer(context_.settings, context_.shell, context_.prompts, S(modelFile_->text()),
                   DefaultMessageTitle());
}

void CMDLDialog::StartCompile() {
  ReadControls();
  // The claim comes as QC generation starts, before it validates: a refused generation leaves
  // the status window the target all the same.
  ClaimToolOutput();
  ModelCompileContext compile{context_.project,  context_.modelOptions,    context_.itemLists,
                              context_.settings, context_.projectDocument, context_.prompts};
  std::string generationLog;
  std::optional<PreparedModelCompile> prepared = PrepareModelCompile(compile, generationLog);
  if (!prepared) {
    ShowHeldToolOutput();
    return;
  }
  // The window shows the run from its command line on (its log keeps the text, not the page).
  if (!status_) status_ = new CStudioMDLStatusDialog(this);
  status_->StartJob();
  status_->ShowOver(this);
  job_->Start(std::move(prepared->work));
}

void CMDLDialog::CompileFinished(const JobVerdict& verdict) {
  ShowHeldToolOutput();
  if (status_) status_->FinishJob(verdict);
}

void CMDLDialog::ClaimToolOutput() {
  heldToolOutput_.clear();
  holdToolOutput_ = true;
  if (status_) status_->ShowLog({});
  // The claim ends by itself when this page is destroyed, and with it the window, its child.
  context_.toolOutput.Claim(*this, [this](std::string_view text) { ReceiveToolOutput(text); });
}

void CMDLDialog::ReceiveToolOutput(std::string_view text) {
  if (holdToolOutput_)
    heldToolOutput_.append(text);
  else if (status_)
    status_->LogView()->AppendLogText(text);
  // Before the first window is made the status text is shown nowhere: the line is dropped.
}

void CMDLDialog::ShowHeldToolOutput() {
  holdToolOutput_ = false;
  if (status_) status_->LogView()->AppendLogText(heldToolOutput_);
  heldToolOutput_.clear();
}

}  // namespace kw
