// The QC compile page.
#include "qccompile/ui/QcCompilePage.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <optional>

#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "modelcompile/StudiomdlRun.h"
#include "tools/Job.h"
#include "tools/SdkTools.h"
#include "uikit/FileDialogs.h"
#include "uikit/JobButton.h"
#include "uikit/JobLogView.h"
#include "uikit/PageWidgets.h"
#include "uikit/ToolOutputRelay.h"

namespace kw {

QcCompilePage::QcCompilePage(SettingsStore& settings, Prompts& prompts, Shell& shell,
                             ToolOutputRelay& toolOutput, QWidget* parent)
    : TabPage(parent),
      settings_(settings),
      prompts_(prompts),
      shell_(shell),
      toolOutput_(toolOutput),
      fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("QcCompilePage");
  auto* group = new QGroupBox("QC File (Drag 'n Drop or use Browse Button)", this);
  group->setObjectName("qcFileGroup");
  qcFile_ = new QLineEdit(group);
  qcFile_->setObjectName("qcFileEdit");
  qcFile_->setAcceptDrops(false);  // drops reach the page through the main window
  browse_ = MakeImageButton("IDB_OPEN", "qcBrowseButton", group);
  browse_->setShortcut(QKeySequence::Open);
  browse_->setToolTip("Browse for the QC file  Ctrl+O");
  auto* fileRow = new QHBoxLayout(group);
  fileRow->addWidget(qcFile_, 1);
  fileRow->addWidget(browse_);

  compile_ = MakeImageButton("IDB_COMPILE", "compileButton", this);
  editQc_ = MakeImageButton("IDB_EDITQC", "editQcButton", this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  outputBox_ = new JobLogView(this);
  outputBox_->setObjectName("outputEdit");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(editQc_);
  buttons->addStretch();
  buttons->addWidget(compile_);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(new QLabel("Progress:", this));
  progressRow->addWidget(progress_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  layout->addLayout(progressRow);
  layout->addWidget(outputBox_, 1);

  qcFile_->setText(Q(settings_.Get(settings::kQcFile)));
  connect(browse_, &QAbstractButton::clicked, this, &QcCompilePage::Browse);
  connect(editQc_, &QAbstractButton::clicked, this, &QcCompilePage::EditQc);
  job_ = new Job(prompts_, this);
  connect(job_, &Job::Output, this, &QcCompilePage::AppendOutput);
  connect(job_, &Job::Finished, this, &QcCompilePage::CompileFinished);
  compileButton_ = new JobButton(compile_, *job_, [this] { StartCompile(); });
}

QcCompilePage::~QcCompilePage() = default;

bool QcCompilePage::JobRunning() const {
  return job_->IsRunning();
}

void QcCompilePage::StopJobs() {
  job_->Stop();
}

void QcCompilePage::StoreQcFileSetting() {
  settings_.Set(settings::kQcFile, S(qcFile_->text()));
}

void QcCompilePage::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (!files.isEmpty() && DropHits(qcFile_, this, pointInPage)) qcFile_->setText(files.front());
}

void QcCompilePage::Browse() {
  FileDialogRequest request{"All Files (*.qc)|*.qc|", "Name of QC File",
                            ProposedName(qcFile_->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    qcFile_->setText(*chosen);
}

void QcCompilePage::EditQc() {
  // A missing association is the page's message; a failed editor start the shell reports itself.
  if (shell_.EditFile(S(qcFile_->text())) == ShellResult::NoAssociation)
    prompts_.Tell(kNoQcEditorText, "Error", PromptIcon::Error);
}

void QcCompilePage::StartCompile() {
  // The output text becomes the tool output target, emptied; the claim ends by itself when the
  // page is destroyed.
  heldToolOutput_.clear();
  holdToolOutput_ = true;
  outputBox_->SetLogText({});
  toolOutput_.Claim(*this, [this](std::string_view text) { ReceiveToolOutput(text); });
  StoreQcFileSetting();
  std::optional<JobWork> work = PrepareQcCompile(settings_, prompts_, S(qcFile_->text()));
  if (!work) {
    ShowHeldToolOutput();
    return;
  }
  progress_->setRange(0, 0);  // busy while the tool runs
  job_->Start(std::move(*work));
}

const std::string& QcCompilePage::OutputText() const {
  return outputBox_->LogText();
}

void QcCompilePage::AppendOutput(const std::string& text) {
  outputBox_->AppendLogText(text);
}

void QcCompilePage::ReceiveToolOutput(std::string_view text) {
  if (holdToolOutput_)
    heldToolOutput_.append(text);
  else
    outputBox_->AppendLogText(text);
}

void QcCompilePage::ShowHeldToolOutput() {
  holdToolOutput_ = false;
  outputBox_->AppendLogText(heldToolOutput_);
  heldToolOutput_.clear();
}

void QcCompilePage::CompileFinished(const JobVerdict& verdict) {
  // Lines other pages sent through the relay while the tool ran come after its output.
  ShowHeldToolOutput();
  outputBox_->AppendVerdict(verdict);
  progress_->setRange(0, 100);
  progress_->setValue(100);
}

}  // namespace kw
