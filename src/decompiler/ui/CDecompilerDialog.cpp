#include "decompiler/ui/CDecompilerDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "decompiler/job/DecompileOptions.h"
#include "decompiler/ui/CDecompilerStatus.h"
#include "decompiler/ui/DecompilerBanner.h"
#include "decompiler/ui/GuiThreadPrompts.h"
#include "uikit/ImageButton.h"

namespace kw {
namespace {

std::string Utf8(const QString& s) {
  return s.toUtf8().toStdString();
}
QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString ApplicationTitle() {
  QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QString("kilnworks") : name;
}

QString DefaultOutputDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

CDecompilerDialog::CDecompilerDialog(PageContext& context, QWidget* parent)
    : TabPage(parent), context_(context) {
  setObjectName("CDecompilerDialog");
  chooseModelFile_ = [](QWidget* owner, const QString& title, const QString& start,
                        const QString& filter) {
    return QFileDialog::getOpenFileName(owner, title, start, filter);
  };
  pickFolder_ = PlatformFolderPicker(this);
  BuildControls();
  status_ = new CDecompilerStatus(this);
  status_->hide();
  workerPrompts_ = std::make_unique<GuiThreadPrompts>(context_.prompts, this);
  pollTimer_.setInterval(10);
  connect(&pollTimer_, &QTimer::timeout, this, &CDecompilerDialog::PollJob);
  LoadSettings();
}

CDecompilerDialog::~CDecompilerDialog() {
  pollTimer_.stop();
  if (worker_.joinable()) {
    // The window is going away mid-job: no more message boxes, and wait for the worker to end
    // (it may be waiting on a box that is already queued, so keep events flowing meanwhile).
    workerPrompts_->SetClosing();
    while (!workerDone_) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    worker_.join();
  }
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
  connect(extractButton_, &QPushButton::clicked, this, &CDecompilerDialog::Extract);
}

void CDecompilerDialog::LoadSettings() {
  SettingsStore& settings = context_.settings;
  statusLabel_->clear();
  outputEdit_->setText(FromUtf8(settings.GetProfileString(
      settings::kHollowcast, settings::kOutputDirectory, Utf8(DefaultOutputDirectory()))));
  modelEdit_->setText(
      FromUtf8(settings.GetProfileString(settings::kHollowcast, settings::kLastMdlFile)));
  DecompileChecks checks = ChecksFromCheckBoxSettings(settings.GetProfileInt(
      settings::kHollowcast, settings::kCheckBoxSettings, settings::kDefaultCheckBoxSettings));
  noWeightsCheck_->setChecked(checks.noWeights);
  keepRotationsCheck_->setChecked(checks.keepRotations);
  exactFramesCheck_->setChecked(checks.exactFrames);
}

void CDecompilerDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  QRect editRect(modelEdit_->mapTo(this, QPoint(0, 0)), modelEdit_->size());
  if (!editRect.contains(pointInPage)) return;
  modelEdit_->setText(files.first());
  context_.settings.WriteProfileString(settings::kHollowcast, settings::kLastMdlFile,
                                       Utf8(files.first()));
}

void CDecompilerDialog::BrowseModel() {
  SettingsStore& settings = context_.settings;
  modelEdit_->setText(
      FromUtf8(settings.GetProfileString(settings::kHollowcast, settings::kLastMdlFile)));
  QString chosen =
      chooseModelFile_(this, "Name of MDL File", modelEdit_->text(), "MDL Files (*.mdl)");
  if (!chosen.isEmpty()) {
    modelEdit_->setText(chosen);
    settings.WriteProfileString(settings::kHollowcast, settings::kLastMdlFile, Utf8(chosen));
  } else if (modelEdit_->text().isEmpty()) {
    context_.prompts.Tell("No MDL File Selected!", Utf8(ApplicationTitle()), PromptIcon::None);
  }
}

void CDecompilerDialog::BrowseOutput() {
  std::string chosen;
  if (pickFolder_(Utf8(outputEdit_->text()), "Name of Output Directory", chosen)) {
    outputEdit_->setText(FromUtf8(chosen));
    context_.settings.WriteProfileString(settings::kHollowcast, settings::kOutputDirectory, chosen);
  } else if (outputEdit_->text().isEmpty()) {
    context_.prompts.Tell("No Output Folder Selected!", Utf8(ApplicationTitle()), PromptIcon::None);
  }
}

void CDecompilerDialog::Extract() {
  if (JobRunning()) return;  // one job at a time
  DecompileChecks checks{noWeightsCheck_->isChecked(), keepRotationsCheck_->isChecked(),
                         exactFramesCheck_->isChecked()};
  context_.settings.WriteProfileInt(settings::kHollowcast, settings::kCheckBoxSettings,
                                    CheckBoxSettingsFromChecks(checks));

  DecompileJobParams params;
  params.mdlPath = Utf8(modelEdit_->text());
  params.outputDirectory = Utf8(outputEdit_->text());
  params.options = JobOptionsFromChecks(checks);

  log_ = std::make_unique<JobLog>();
  shownLength_ = 0;
  counter_ = 1;
  workerDone_ = false;
  extractButton_->setEnabled(false);
  ShowStatusWindow();

  // The worker reaches nothing of the page but its own log, its parameters and the prompts
  // adapter, which carries each message over to the GUI thread.
  JobLog* log = log_.get();
  GuiThreadPrompts* prompts = workerPrompts_.get();
  worker_ = std::thread([this, params, log, prompts] {
    workerResult_ = RunDecompileJob(params, *log, *prompts);
    workerDone_ = true;
  });
  pollTimer_.start();
}

void CDecompilerDialog::ShowStatusWindow() {
  status_->StartJob();
  status_->adjustSize();
  QPoint centre = mapToGlobal(rect().center());
  status_->move(centre - QPoint(status_->width() / 2, status_->height() / 2));
  status_->show();
  status_->raise();
}

void CDecompilerDialog::CopyNewLogText() {
  std::string added = log_->SnapshotFrom(shownLength_);
  if (added.empty()) return;
  shownLength_ += added.size();
  status_->AppendLogText(FromUtf8(added));
}

void CDecompilerDialog::PollJob() {
  if (!workerDone_) {
    CopyNewLogText();
    status_->SetProgress(counter_);
    counter_ = counter_ >= 100 ? 0 : counter_ + 1;
    return;
  }
  pollTimer_.stop();
  worker_.join();
  status_->SetProgress(100);
  CopyNewLogText();
  lastResult_ = workerResult_;
  extractButton_->setEnabled(true);
  emit JobFinished(lastResult_.Succeeded());
}

}  // namespace kw
