// The QC compile page.
#include "qccompile/ui/CQCCompileDialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QVBoxLayout>
#include <optional>

#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "common/ToolOutputSink.h"
#include "qccompile/ui/FileDialogs.h"
#include "qccompile/ui/PageWidgets.h"
#include "tools/FormatToolOutput.h"
#include "tools/SdkTools.h"
#include "tools/ToolJob.h"
#include "uikit/QtToolProgress.h"

namespace kw {
namespace {

constexpr std::string_view kCompleteLine = "\r\nStudioMDL Thread complete\r\n";

}  // namespace

CQCCompileDialog::CQCCompileDialog(PageContext& context, QWidget* parent)
    : TabPage(parent), context_(context), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("CQCCompileDialog");
  auto* group = new QGroupBox("QC File (Drag 'n Drop or use Browse Button)", this);
  group->setObjectName("qcFileGroup");
  SetControlId(group, kQcGroup);
  qcFile_ = new QLineEdit(group);
  qcFile_->setObjectName("qcFileEdit");
  qcFile_->setAcceptDrops(false);  // drops reach the page through the main window
  SetControlId(qcFile_, kQcFileEdit);
  browse_ = MakeImageButton("IDB_OPEN", kBrowse, "qcBrowseButton", group);
  auto* fileRow = new QHBoxLayout(group);
  fileRow->addWidget(qcFile_, 1);
  fileRow->addWidget(browse_);

  compile_ = MakeImageButton("IDB_COMPILE", kCompile, "compileButton", this);
  editQc_ = MakeImageButton("IDB_EDITQC", kEditQc, "editQcButton", this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  SetControlId(progress_, kProgressBar);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  outputBox_ = new QPlainTextEdit(this);
  outputBox_->setObjectName("outputEdit");
  SetControlId(outputBox_, kOutputEdit);
  outputBox_->setReadOnly(true);
  outputBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  outputBox_->setAcceptDrops(false);
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  outputBox_->setFont(fixed);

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

  qcFile_->setText(Q(context_.settings.GetProfileString(settings::kKilnworks, settings::kQcFile)));
  connect(browse_, &QAbstractButton::clicked, this, &CQCCompileDialog::Browse);
  connect(editQc_, &QAbstractButton::clicked, this, &CQCCompileDialog::EditQc);
  connect(compile_, &QAbstractButton::clicked, this, &CQCCompileDialog::Compile);
}

CQCCompileDialog::~CQCCompileDialog() {
  // The sink outlives this call and would keep a pointer to a destroyed string. The comparison
  // leaves the target alone when another page has set its own since.
  if (context_.toolOutput.Target() == &output_) context_.toolOutput.SetTarget(nullptr);
}

void CQCCompileDialog::StoreQcFileSetting() {
  context_.settings.WriteProfileString(settings::kKilnworks, settings::kQcFile, S(qcFile_->text()));
}

void CQCCompileDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  // The emptiness test must come first, since front() needs an element. The new path is not saved
  // here.
  if (!files.isEmpty() && DropHits(qcFile_, this, pointInPage)) qcFile_->setText(files.front());
}

void CQCCompileDialog::Browse() {
  FileDialogRequest request{"All Files (*.qc)|*.qc|", "Name of QC File",
                            ProposedName(qcFile_->text())};
  // Cancelling gives no value and leaves the field as it was.
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    qcFile_->setText(*chosen);
}

void CQCCompileDialog::EditQc() {
  // A missing association is the page's message; a failed editor start the shell reports itself.
  if (context_.shell.EditFile(S(qcFile_->text())) == ShellResult::NoAssociation)
    context_.prompts.Tell(
        "No editor Association for the file type. \r\nPlease set one up in windows filemanager",
        "Error", PromptIcon::Error);
}

void CQCCompileDialog::ShowOutput(const std::string& text) {
  outputBox_->setPlainText(DisplayLogText(text));
  outputBox_->verticalScrollBar()->setValue(outputBox_->verticalScrollBar()->maximum());
}

void CQCCompileDialog::Compile() {
  if (compiling_) return;  // one job at a time
  compiling_ = true;
  compile_->setEnabled(false);
  RunCompile();
  compile_->setEnabled(true);
  compiling_ = false;
}

void CQCCompileDialog::RunCompile() {
  context_.toolOutput.SetTarget(&output_);
  output_.clear();
  ShowOutput(output_);
  StoreQcFileSetting();
  std::optional<ToolCommand> tool =
      FindSdkTool(context_.settings, context_.prompts, kStudiomdlTool, "STUDIOMDL ERROR");
  if (!tool) return;
  std::string game =
      context_.settings.GetProfileString(settings::kKilnworks, settings::kGameDirectory);
  ToolJob job;
  job.command = *tool;
  job.command.AddWords(" -game");
  job.command.AddQuoted(game);
  job.command.AddQuoted(S(qcFile_->text()));
  job.prompts = &context_.prompts;
  const std::string commandLine = job.command.commandLine();

  QtToolProgress progress(progress_);
  WaitForToolJob(job, &progress, [&](std::string_view, std::string_view allSoFar) {
    ShowOutput(output_ + FormatToolOutput("", commandLine, allSoFar, false));
  });
  output_ += FormatToolOutput("", commandLine, job.output, false);
  // The completion line goes through the sink like any progress line, then the box shows all.
  context_.toolOutput.Append(kCompleteLine);
  ShowOutput(output_);
  progress_->setValue(100);
}

}  // namespace kw
