// The "Compile Model" page's handlers: settings, enabling rules, the sequence list, drops, the
// project file, the dialogs, the model viewer and the compile.
#include "modelcompile/ui/compilepage/CompileModelPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/Prompts.h"
#include "common/Result.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelCompile.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "modelcompile/QcGenerator.h"
#include "modelcompile/ui/compilepage/CCollisionHelpDialog.h"
#include "modelcompile/ui/compilepage/CMaterialPathHelpDialog.h"
#include "modelcompile/ui/compilepage/CQcPreviewDialog.h"
#include "modelcompile/ui/compilepage/CStudioMDLStatusDialog.h"
#include "modelcompile/ui/itemkit/ItemRules.h"
#include "modelcompile/ui/modeloptions/CModelOptionsDialog.h"
#include "modelcompile/ui/sequence/CAnimationDialog.h"
#include "modelview/ui/ModelViewWindow.h"
#include "smdtools/ui/CRefSmdInfoDialog.h"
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

// A sequence named after its SMD: the file name without its last extension ("walk.smd" -> "walk").
std::string SequenceNameFor(const QString& smdFile) {
  return S(QFileInfo(smdFile).completeBaseName());
}

// What the page's messages go to while a preview runs: collected, and never a question answered
// with anything but OK.
class CollectingPrompts : public Prompts {
 public:
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons) override {
    said.push_back({std::string(text), std::string(title), icon});
    return PromptAnswer::Ok;
  }
  struct Said {
    std::string text, title;
    PromptIcon icon;
  };
  std::vector<Said> said;
};

}  // namespace

std::string ProjectFileNameFor(const std::string& chosen) {
  const QString name = QFileInfo(Q(chosen)).fileName();
  if (name.endsWith(".sc", Qt::CaseInsensitive) && name.size() > 3) return chosen;
  return chosen + ".sc";
}

CompileModelPage::CompileModelPage(const ModelPageContext& context, QWidget* parent)
    : TabPage(parent), context_(context), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("CompileModelPage");
  BuildControls();
  job_ = new Job(context_.prompts, this);
  ConnectHandlers();
  LoadFromSettings();
}

CompileModelPage::~CompileModelPage() = default;

bool CompileModelPage::JobRunning() const {
  return job_->IsRunning();
}

void CompileModelPage::StopJobs() {
  job_->Stop();
}

void CompileModelPage::ConnectHandlers() {
  connect(referenceBrowse_, &QAbstractButton::clicked, this, &CompileModelPage::BrowseReference);
  connect(collisionBrowse_, &QAbstractButton::clicked, this, &CompileModelPage::BrowseCollision);
  connect(useReferenceForSequences_, &QCheckBox::clicked, this,
          &CompileModelPage::UpdateSequenceControls);
  connect(useReferenceForCollision_, &QCheckBox::clicked, this,
          [this](bool ticked) { collisionFile_->setEnabled(!ticked); });
  connect(modelType_, &QComboBox::currentIndexChanged, this, &CompileModelPage::ApplyEnablingRules);
  connect(addSequence_, &QPushButton::clicked, this, [this] { AddSequence(std::string()); });
  connect(editSequence_, &QPushButton::clicked, this, &CompileModelPage::EditSequences);
  connect(removeSequence_, &QPushButton::clicked, this, &CompileModelPage::RemoveSequences);
  connect(options_, &QAbstractButton::clicked, this, &CompileModelPage::OpenModelOptions);
  connect(load_, &QAbstractButton::clicked, this, &CompileModelPage::LoadProject);
  connect(save_, &QAbstractButton::clicked, this, &CompileModelPage::SaveProject);
  connect(smdInfo_, &QAbstractButton::clicked, this, &CompileModelPage::ShowSmdInfo);
  connect(view_, &QAbstractButton::clicked, this, &CompileModelPage::ViewModel);
  connect(previewQc_, &QPushButton::clicked, this, &CompileModelPage::PreviewQcScript);
  new JobButton(compile_, *job_, [this] { StartCompile(); });
  connect(job_, &Job::Output, this, [this](const std::string& text) {
    if (status_) status_->AppendLog(text);
  });
  connect(job_, &Job::Finished, this, &CompileModelPage::CompileFinished);
  connect(materialHelp_, &QAbstractButton::clicked, this,
          [this] { CMaterialPathHelpDialog(this).exec(); });
  connect(collisionHelp_, &QAbstractButton::clicked, this,
          [this] { CCollisionHelpDialog(context_.shell, context_.prompts, this).exec(); });
}

void CompileModelPage::LoadFromSettings() {
  std::string materialDirectory = context_.project.materialDirectory;
  if (context_.sessionFile.empty()) {
    context_.project = ReadModelProjectSettings(context_.settings);
  } else {
    context_.project = ModelProject{};
    RestoreSession();
  }
  context_.project.materialDirectory = materialDirectory;
  ShowProject();
  FillSequenceRows();
  AnnounceProjectName();
}

// The whole project of the last close, or none: the settings alone hold the fields but not the
// lists, so a page filled from them would hold half a project.
void CompileModelPage::RestoreSession() {
  IniDocument loaded;
  Status read = loaded.Load(context_.sessionFile);
  if (!read) {
    if (read.kind() != ErrorKind::NotFound)
      ShowSessionNote("The last session's project could not be read (" + read.error() +
                      "); the page starts empty");
    return;
  }
  context_.projectDocument = std::move(loaded);
  ApplyProject(context_.projectDocument, context_.project, context_.modelOptions,
               context_.itemLists);
  context_.project.configFile = context_.settings.Get(settings::kConfigFile);
  const std::string& file = context_.project.configFile;
  const ModelProject& p = context_.project;
  const bool blank = p.modelFile.empty() && p.referenceSmd.empty() && p.collisionFile.empty() &&
                     context_.itemLists.sequences.Empty();
  if (!file.empty())
    ShowSessionNote("Restored the last session: " + file);
  else if (!blank)
    ShowSessionNote("Restored the last session: a project not yet saved to a file");
}

void CompileModelPage::ShowSessionNote(const std::string& text) {
  sessionNote_->setText(Q(text));
  sessionNote_->setToolTip(Q(text));
  sessionNote_->setVisible(!text.empty());
}

QString CompileModelPage::ProjectName() const {
  const std::string& file = context_.project.configFile;
  return file.empty() ? QString() : QFileInfo(Q(file)).fileName();
}

void CompileModelPage::AnnounceProjectName() {
  emit projectNameChanged(ProjectName());
}

void CompileModelPage::ShowProject() {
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

void CompileModelPage::ReadControls() {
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

void CompileModelPage::FillSequenceRows() {
  sequences_->clear();
  for (size_t i = 0; i < context_.itemLists.sequences.Count(); ++i) {
    new QTreeWidgetItem(sequences_);
    ShowSequenceRow(static_cast<int>(i), context_.itemLists.sequences.At(i));
  }
}

void CompileModelPage::ShowSequenceRow(int row, const SequenceItem& sequence) {
  QTreeWidgetItem* item = sequences_->topLevelItem(row);
  if (!item) return;
  item->setText(0, Q(sequence.name));
  item->setText(1, Q(sequence.smdFile));
  FitColumns(sequences_);
}

void CompileModelPage::ApplyEnablingRules() {
  if (modelType_->currentIndex() == static_cast<int>(ModelType::PropStatic)) {
    useReferenceForSequences_->setChecked(true);
    useReferenceForSequences_->setEnabled(false);
  } else {
    useReferenceForSequences_->setEnabled(true);
  }
  UpdateSequenceControls();
}

void CompileModelPage::UpdateSequenceControls() {
  bool listEnabled = !useReferenceForSequences_->isChecked();
  for (QWidget* control :
       {static_cast<QWidget*>(sequences_), static_cast<QWidget*>(addSequence_),
        static_cast<QWidget*>(editSequence_), static_cast<QWidget*>(removeSequence_)})
    control->setEnabled(listEnabled);
}

void CompileModelPage::SetMaterialDirectory(const QString& directory) {
  materialDirectory_->setText(directory);
  context_.project.materialDirectory = S(directory);
}

void CompileModelPage::StoreSettings() {
  ReadControls();
  StoreProject(context_.project, context_.modelOptions, context_.itemLists, context_.settings,
               context_.projectDocument);
  if (context_.sessionFile.empty()) return;
  if (Status kept = context_.projectDocument.Save(context_.sessionFile); !kept)
    context_.prompts.Tell("Unable to keep the project for the next start in " +
                              context_.sessionFile + "\r\n" + kept.error(),
                          kWarningTitle, PromptIcon::Warning);
}

void CompileModelPage::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  const QString& file = files.front();
  if (DropHits(referenceSmd_, this, pointInPage))
    referenceSmd_->setText(file);
  else if (DropHits(sequences_, this, pointInPage) && files.size() == 1)
    AddSequence(S(file));
  else if (DropHits(sequences_, this, pointInPage))
    AddSequencesNamedAfterFiles(files);
  else if (DropHits(collisionFile_, this, pointInPage))
    collisionFile_->setText(file);
}

void CompileModelPage::BrowseReference() {
  FileDialogRequest request{"All Files (*.smd)|*.smd|", "Name of Reference SMD File",
                            ProposedName(referenceSmd_->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    referenceSmd_->setText(*chosen);
}

void CompileModelPage::BrowseCollision() {
  if (useReferenceForCollision_->isChecked()) return;
  FileDialogRequest request{"HL2 Files (*.smd,*.qc, *.qci)|*.smd;*.qc;*.qci|",
                            "Name of Collision SMD or QC File",
                            ProposedName(collisionFile_->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    collisionFile_->setText(*chosen);
}

void CompileModelPage::AddSequence(const std::string& smdFile) {
  SequenceItem sequence;
  sequence.fps = 30.0;
  sequence.smdFile = smdFile;
  if (!smdFile.empty()) sequence.name = SequenceNameFor(Q(smdFile));
  CAnimationDialog dialog(context_.prompts, *fileDialogs_, sequence, this);
  if (dialog.exec() != QDialog::Accepted) return;
  AppendSequence(std::move(sequence));
}

// Several files at once: a dialog for each would be a chore, so each becomes a sequence named
// after its file, at 30 frames per second, to be edited afterwards.
void CompileModelPage::AddSequencesNamedAfterFiles(const QStringList& files) {
  for (const QString& file : files) {
    SequenceItem sequence;
    sequence.fps = 30.0;
    sequence.smdFile = S(file);
    sequence.name = SequenceNameFor(file);
    AppendSequence(std::move(sequence));
  }
}

void CompileModelPage::AppendSequence(SequenceItem sequence) {
  context_.itemLists.sequences.Append(std::move(sequence));
  new QTreeWidgetItem(sequences_);
  ShowSequenceRow(sequences_->topLevelItemCount() - 1,
                  context_.itemLists.sequences.At(context_.itemLists.sequences.Count() - 1));
}

void CompileModelPage::EditSequences() {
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

void CompileModelPage::RemoveSequences() {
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

void CompileModelPage::OpenModelOptions() {
  CModelOptionsDialog(context_.modelOptions, context_.itemLists, context_.settings,
                      context_.prompts, *fileDialogs_, this)
      .exec();
}

void CompileModelPage::SaveProject() {
  ReadControls();
  StoreProject(context_.project, context_.modelOptions, context_.itemLists, context_.settings,
               context_.projectDocument);
  FileDialogRequest request{kProjectFilter, kProjectTitle,
                            ProposedName(Q(context_.project.configFile))};
  std::optional<QString> chosen = fileDialogs_->SaveFile(this, request);
  if (!chosen) return;
  // A name typed without ".sc" gets it, so that the Load dialog's filter shows the file; the file
  // of that name may exist although the dialog saw another name, so the page asks itself.
  const std::string path = ProjectFileNameFor(S(*chosen));
  if (QFileInfo::exists(Q(path)) &&
      context_.prompts.Show(path + " already exists.\r\nReplace it?", "Save Project",
                            PromptIcon::Warning, PromptButtons::YesNo) != PromptAnswer::Yes)
    return;
  if (SaveProjectFile(path, context_.project, context_.modelOptions, context_.itemLists,
                      context_.settings, context_.projectDocument, context_.prompts)) {
    ShowSessionNote({});
    AnnounceProjectName();
  }
}

void CompileModelPage::LoadProject() {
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
  ShowSessionNote({});
  AnnounceProjectName();
}

void CompileModelPage::ShowSmdInfo() {
  CRefSmdInfoDialog(S(referenceSmd_->text()), context_.prompts, this).exec();
}

void CompileModelPage::ViewModel() {
  // Without hlmv.exe in the tools folder, the compiled model opens in the program's own view.
  if (!ToolRunner::FileExists(LocateSdkTool(context_.settings, kModelViewerTool).program())) {
    OpenModelView(
        Q(context_.settings.Get(settings::kGameDirectory) + "/models/" + S(modelFile_->text())),
        this, context_.settings.Get(settings::kGameDirectory));
    return;
  }
  StartModelViewer(context_.settings, context_.shell, context_.prompts, S(modelFile_->text()),
                   DefaultMessageTitle());
}

void CompileModelPage::PreviewQcScript() {
  ReadControls();
  CollectingPrompts collected;
  ModelCompileContext compile{context_.project,  context_.modelOptions,    context_.itemLists,
                              context_.settings, context_.projectDocument, collected};
  std::string text, qcPath;
  if (!PreviewQc(compile, text, qcPath)) {
    // A refusal reads as it would at a compile.
    for (const CollectingPrompts::Said& said : collected.said)
      context_.prompts.Tell(said.text, said.title, said.icon);
    return;
  }
  std::vector<std::string> warnings;
  for (const CollectingPrompts::Said& said : collected.said) warnings.push_back(said.text);
  CQcPreviewDialog(qcPath, text, warnings, this).exec();
}

void CompileModelPage::StartCompile() {
  ReadControls();
  // The claim comes as QC generation starts, before it validates: a refused generation leaves
  // the status window the target all the same.
  ClaimToolOutput();
  ModelCompileContext compile{context_.project,  context_.modelOptions,    context_.itemLists,
                              context_.settings, context_.projectDocument, context_.prompts};
  std::optional<PreparedModelCompile> prepared = PrepareModelCompile(compile);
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

void CompileModelPage::CompileFinished(const JobVerdict& verdict) {
  ShowHeldToolOutput();
  if (status_) status_->FinishJob(verdict);
}

void CompileModelPage::ClaimToolOutput() {
  heldToolOutput_.clear();
  holdToolOutput_ = true;
  if (status_) status_->ShowLog({});
  // The claim ends by itself when this page is destroyed, and with it the window, its child.
  context_.toolOutput.Claim(*this, [this](std::string_view text) { ReceiveToolOutput(text); });
}

void CompileModelPage::ReceiveToolOutput(std::string_view text) {
  if (holdToolOutput_)
    heldToolOutput_.append(text);
  else if (status_)
    status_->LogView()->AppendLogText(text);
  // Before the first window is made the status text is shown nowhere: the line is dropped.
}

void CompileModelPage::ShowHeldToolOutput() {
  holdToolOutput_ = false;
  if (status_) status_->LogView()->AppendLogText(heldToolOutput_);
  heldToolOutput_.clear();
}

}  // namespace kw
