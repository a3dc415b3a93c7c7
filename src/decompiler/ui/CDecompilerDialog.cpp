#include "decompiler/ui/CDecompilerDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/job/DecompileOptions.h"
#include "decompiler/ui/CDecompilerStatus.h"
#include "decompiler/ui/DecompilerBanner.h"
#include "modelview/ui/ModelViewWindow.h"
#include "tools/Job.h"
#include "uikit/FileDialogs.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

QString ApplicationTitle() {
  QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QString("kilnworks") : name;
}

QString DefaultOutputDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

CDecompilerDialog::CDecompilerDialog(SettingsStore& settings, Prompts& prompts, QWidget* parent)
    : TabPage(parent), settings_(settings), prompts_(prompts), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("CDecompilerDialog");
  pickFolder_ = PlatformFolderPicker(this);
  BuildControls();
  status_ = new CDecompilerStatus(this);
  status_->hide();
  job_ = new Job(prompts_, this);
  new JobButton(extractButton_, *job_, [this] { Extract(); });
  connect(job_, &Job::Output, status_,
          [this](const std::string& text) { status_->AppendLog(text); });
  connect(job_, &Job::Finished, this, &CDecompilerDialog::JobEnded);
  LoadSettings();
}

CDecompilerDialog::~CDecompilerDialog() = default;

bool CDecompilerDialog::JobRunning() const {
  return job_->IsRunning();
}

void CDecompilerDialog::BuildControls() {
  auto* banner = new QLabel(this);
  banner->setObjectName("bannerLabel");
  banner->setPixmap(DecompilerBanner());
  banner->setAlignment(Qt::AlignCenter);

  auto* modelGroup = new QGroupBox("Choose Model File", this);
  modelEdit_ = new QLineEdit(modelGroup);
  modelEdit_->setObjectName("modelFileEdit");
  browseModelButton_ = new ImageButton("IDB_OPEN", modelGroup);
  browseModelButton_->setObjectName("browseModelButton");
  auto* modelRow = new QHBoxLayout(modelGroup);
  modelRow->addWidget(modelEdit_, 1);
  modelRow->addWidget(browseModelButton_);
  // The chosen model in the 3-D view.
  auto* viewButton = new QPushButton("View", modelGroup);
  viewButton->setObjectName("viewModelButton");
  modelRow->addWidget(viewButton);
  connect(viewButton, &QPushButton::clicked, this,
          [this] { OpenModelView(modelEdit_->text().trimmed(), this); });

  auto* outputGroup = new QGroupBox("Choose Output Directory", this);
  outputEdit_ = new QLineEdit(outputGroup);
  outputEdit_->setObjectName("outputDirectoryEdit");
  browseOutputButton_ = new ImageButton("IDB_SAVEF", outputGroup);
  browseOutputButton_->setObjectName("browseOutputButton");
  auto* outputRow = new QHBoxLayout(outputGroup);
  outputRow->addWidget(outputEdit_, 1);
  outputRow->addWidget(browseOutputButton_);

  noWeightsCheck_ = new QCheckBox("Dump Old Unweighted SMD's", this);
  noWeightsCheck_->setObjectName("noWeightsCheck");
  keepRotationsCheck_ = new QCheckBox("Do not fix rotations on animations", this);
  keepRotationsCheck_->setObjectName("keepRotationsCheck");
  exactFramesCheck_ = new QCheckBox("Write exact frames and texture coordinates", this);
  exactFramesCheck_->setObjectName("exactFramesCheck");

  extractButton_ = new QPushButton("Extract", this);
  extractButton_->setObjectName("extractButton");
  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName("statusLabel");

  auto* actionRow = new QHBoxLayout;
  actionRow->addWidget(statusLabel_, 1);
  actionRow->addWidget(extractButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(banner);
  layout->addWidget(modelGroup);
  layout->addWidget(outputGroup);
  layout->addWidget(noWeightsCheck_);
  layout->addWidget(keepRotationsCheck_);
  layout->addWidget(exactFramesCheck_);
  layout->addLayout(actionRow);
  layout->addStretch(1);

  connect(browseModelButton_, &QAbstractButton::clicked, this, &CDecompilerDialog::BrowseModel);
  connect(browseOutputButton_, &QAbstractButton::clicked, this, &CDecompilerDialog::BrowseOutput);
}

void CDecompilerDialog::LoadSettings() {
  SettingsStore& settings = settings_;
  statusLabel_->clear();
  outputEdit_->setText(Q(settings.GetProfileString(
      settings::kHollowcast, settings::kOutputDirectory, S(DefaultOutputDirectory()))));
  modelEdit_->setText(Q(settings.Get(settings::kLastMdlFile)));
  DecompileChecks checks = ChecksFromCheckBoxSettings(settings.Get(settings::kCheckBoxSettings));
  noWeightsCheck_->setChecked(checks.noWeights);
  keepRotationsCheck_->setChecked(checks.keepRotations);
  exactFramesCheck_->setChecked(checks.exactFrames);
}

void CDecompilerDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  if (!DropHits(modelEdit_, this, pointInPage)) return;
  modelEdit_->setText(files.first());
  settings_.Set(settings::kLastMdlFile, S(files.first()));
}

void CDecompilerDialog::BrowseModel() {
  SettingsStore& settings = settings_;
  modelEdit_->setText(Q(settings.Get(settings::kLastMdlFile)));
  FileDialogRequest request{"MDL Files (*.mdl)|*.mdl|", "Name of MDL File",
                            ProposedName(modelEdit_->text())};
  std::optional<QString> chosen = fileDialogs_->OpenFile(this, request);
  if (chosen && !chosen->isEmpty()) {
    modelEdit_->setText(*chosen);
    settings.Set(settings::kLastMdlFile, S(*chosen));
  } else if (modelEdit_->text().isEmpty()) {
    prompts_.Tell("No MDL File Selected!", S(ApplicationTitle()), PromptIcon::None);
  }
}

void CDecompilerDialog::BrowseOutput() {
  std::string chosen;
  if (pickFolder_(S(outputEdit_->text()), "Name of Output Directory", chosen)) {
    outputEdit_->setText(Q(chosen));
    settings_.Set(settings::kOutputDirectory, chosen);
  } else if (outputEdit_->text().isEmpty()) {
    prompts_.Tell("No Output Folder Selected!", S(ApplicationTitle()), PromptIcon::None);
  }
}

std::string CDecompilerDialog::PrepareOutputFolder() {
  QString folder = outputEdit_->text().trimmed();
  if (folder.isEmpty()) {
    prompts_.Tell("No Output Folder Selected!", S(ApplicationTitle()), PromptIcon::None);
    return {};
  }
  if (QDir::isRelativePath(folder)) {
    folder = QDir::cleanPath(QDir::home().absoluteFilePath(folder));
    outputEdit_->setText(folder);
  }
  std::string path = S(folder);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!std::filesystem::is_directory(path, error)) {
    prompts_.Tell("Unable to create the output folder \"" + path + "\"", S(ApplicationTitle()),
                  PromptIcon::Error);
    return {};
  }
  return path;
}

void CDecompilerDialog::Extract() {
  DecompileChecks checks{noWeightsCheck_->isChecked(), keepRotationsCheck_->isChecked(),
                         exactFramesCheck_->isChecked()};
  settings_.Set(settings::kCheckBoxSettings, CheckBoxSettingsFromChecks(checks));
  DecompileJobParams params;
  params.mdlPath = S(modelEdit_->text());
  params.outputDirectory = PrepareOutputFolder();
  if (params.outputDirectory.empty()) return;
  params.options = JobOptionsFromChecks(checks);

  status_->StartJob();
  status_->adjustSize();
  status_->ShowOver(this);
  job_->Start(DecompileWork(std::move(params)));
}

void CDecompilerDialog::JobEnded(const JobVerdict& verdict) {
  // The window gets the verdict first, so that receivers of JobFinished called directly find it
  // already updated.
  status_->FinishJob(verdict);
  emit JobFinished(verdict.Succeeded());
}

}  // namespace kw
