#include "decompiler/ui/DecompilePage.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/job/DecompileOptions.h"
#include "decompiler/ui/BatchDecompilePanel.h"
#include "decompiler/ui/CDecompilerStatus.h"
#include "decompiler/ui/DecompilerBanner.h"
#include "modeldiff/DiffReport.h"
#include "modelview/ui/ModelCompareWindow.h"
#include "modelview/ui/ModelViewWindow.h"
#include "roundtrip/RoundTrip.h"
#include "roundtrip/ScratchFolder.h"
#include "tools/Job.h"
#include "tools/SdkTools.h"
#include "uikit/FileDialogs.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

QString ApplicationTitle() {
  return Q(DefaultMessageTitle());
}

QString DefaultOutputDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

DecompilePage::DecompilePage(SettingsStore& settings, Prompts& prompts, QWidget* parent)
    : TabPage(parent), settings_(settings), prompts_(prompts), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("DecompilePage");
  pickFolder_ = PlatformFolderPicker(this);
  BuildControls();
  status_ = new CDecompilerStatus(this);
  status_->hide();
  job_ = new Job(prompts_, this);
  new JobButton(extractButton_, *job_, [this] { Extract(); });
  connect(job_, &Job::Output, status_, [this](const std::string& text) {
    status_->AppendLog(text);
    // Every file the decompile writes has its "Creating" line; how many it will write is not
    // known before the model's sequences have been walked.
    const QString shown = Q(text);
    for (qsizetype at = 0; (at = shown.indexOf("Creating ", at)) >= 0; ++at)
      if (at == 0 || shown[at - 1] == '\n') ++filesWritten_;
    status_->ShowStep(
        QString("%1 file%2 written").arg(filesWritten_).arg(filesWritten_ == 1 ? "" : "s"));
  });
  connect(job_, &Job::Finished, this, &DecompilePage::JobEnded);
  LoadSettings();
}

DecompilePage::~DecompilePage() = default;

bool DecompilePage::JobRunning() const {
  return job_->IsRunning() || batchPanel_->JobRunning();
}

void DecompilePage::StopJobs() {
  job_->Stop();
  batchPanel_->StopJob();
}

void DecompilePage::BuildControls() {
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
  connect(viewButton, &QPushButton::clicked, this, [this] {
    OpenModelView(modelEdit_->text().trimmed(), this, settings_.Get(settings::kGameDirectory));
  });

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
  roundTripCheck_ =
      new QCheckBox("Compile the result with studiomdl and compare it with the original", this);
  roundTripCheck_->setObjectName("roundTripCheck");
  verdictTable_ = new QTableWidget(0, 2, this);
  verdictTable_->setObjectName("roundTripTable");
  verdictTable_->setHorizontalHeaderLabels({"Model", "Verdict"});
  verdictTable_->horizontalHeader()->setStretchLastSection(true);
  verdictTable_->verticalHeader()->hide();
  verdictTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  verdictTable_->setWordWrap(false);  // one line a model; the whole verdict in its tooltip
  verdictTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  verdictTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  verdictTable_->setToolTip(
      "Double-click a model to see it beside the one compiled from its decompile");
  verdictTable_->hide();
  compareButton_ = new QPushButton("View Side by Side", this);
  compareButton_->setObjectName("compareViewButton");
  compareButton_->setToolTip(
      "The original and the rebuilt model in step, what differs highlighted");
  compareButton_->setEnabled(false);
  compareButton_->hide();
  connect(verdictTable_, &QTableWidget::itemSelectionChanged, this, &DecompilePage::RowChosen);
  connect(verdictTable_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { CompareRow(row); });
  connect(compareButton_, &QPushButton::clicked, this,
          [this] { CompareRow(verdictTable_->currentRow()); });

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
  layout->addWidget(roundTripCheck_);
  layout->addLayout(actionRow);
  layout->addWidget(verdictTable_, 1);
  layout->addWidget(compareButton_, 0, Qt::AlignRight);
  batchPanel_ = new BatchDecompilePanel(
      prompts_, [this] { return PrepareOutputFolder(); },
      [this] {
        return JobOptionsFromChecks({noWeightsCheck_->isChecked(), keepRotationsCheck_->isChecked(),
                                     exactFramesCheck_->isChecked()});
      },
      this);
  layout->addWidget(batchPanel_, 1);

  connect(browseModelButton_, &QAbstractButton::clicked, this, &DecompilePage::BrowseModel);
  connect(browseOutputButton_, &QAbstractButton::clicked, this, &DecompilePage::BrowseOutput);
}

void DecompilePage::LoadSettings() {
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

void DecompilePage::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  if (!DropHits(modelEdit_, this, pointInPage)) return;
  modelEdit_->setText(files.first());
  settings_.Set(settings::kLastMdlFile, S(files.first()));
}

void DecompilePage::BrowseModel() {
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

void DecompilePage::BrowseOutput() {
  std::string chosen;
  if (pickFolder_(S(outputEdit_->text()), "Name of Output Directory", chosen)) {
    outputEdit_->setText(Q(chosen));
    settings_.Set(settings::kOutputDirectory, chosen);
  } else if (outputEdit_->text().isEmpty()) {
    prompts_.Tell("No Output Folder Selected!", S(ApplicationTitle()), PromptIcon::None);
  }
}

std::string DecompilePage::PrepareOutputFolder() {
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

std::string DecompilePage::ModelFolderIn(const std::string& folder, const std::string& mdlPath) {
  const std::string base = std::filesystem::path(mdlPath).stem().string();
  if (base.empty()) return folder;  // no model named: the job says so
  const std::string path = (std::filesystem::path(folder) / base).string();
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!std::filesystem::is_directory(path, error)) {
    prompts_.Tell("Unable to create the output folder \"" + path + "\"", S(ApplicationTitle()),
                  PromptIcon::Error);
    return {};
  }
  return path;
}

void DecompilePage::Extract() {
  DecompileChecks checks{noWeightsCheck_->isChecked(), keepRotationsCheck_->isChecked(),
                         exactFramesCheck_->isChecked()};
  settings_.Set(settings::kCheckBoxSettings, CheckBoxSettingsFromChecks(checks));
  DecompileJobParams params;
  params.mdlPath = S(modelEdit_->text());
  const std::string folder = PrepareOutputFolder();
  if (folder.empty()) return;
  // A folder of the model's own under the output folder, as a batch gives each model: a second
  // model decompiled into the same output folder never replaces the first one's QC.
  params.outputDirectory = ModelFolderIn(folder, params.mdlPath);
  if (params.outputDirectory.empty()) return;
  params.options = JobOptionsFromChecks(checks);
  JobWork work = DecompileWork(params);
  if (roundTripCheck_->isChecked()) {
    std::optional<JobWork> roundTrip = RoundTripStep(params.mdlPath, params.options);
    if (!roundTrip) return;
    work = [decompile = std::move(work), trip = std::move(*roundTrip)](JobControl& control) {
      JobVerdict decompiled = decompile(control);
      if (decompiled.outcome == JobOutcome::Stopped) return decompiled;
      control.Output("\r\n");
      return trip(control);
    };
  }

  filesWritten_ = 0;
  status_->StartJob();
  status_->ShowOver(this);
  job_->Start(std::move(work));
}

std::optional<JobWork> DecompilePage::RoundTripStep(const std::string& model, int options) {
  RoundTripParams params;
  params.models = {model};
  params.decompileOptions = options;
  params.studiomdl = LocateSdkTool(settings_, kStudiomdlTool);
  if (!CheckSdkTool(params.studiomdl, prompts_, "STUDIOMDL ERROR")) return std::nullopt;
  params.gameDirectory = settings_.Get(settings::kGameDirectory);
  // The scratch folder is the page's, not the round trip's: the rebuilt model stays for the side
  // by side view until a new round trip starts and no window shows it. Older rows let go of it.
  Result<ScratchFolder> scratch = ScratchFolder::Make("");
  if (!scratch) {
    prompts_.Tell(scratch.error(), S(ApplicationTitle()), PromptIcon::Error);
    return std::nullopt;
  }
  for (RowModels& row : rows_) {
    row.rebuilt.clear();
    row.scratch.reset();
  }
  scratch_ = std::make_shared<ScratchFolder>(std::move(*scratch));
  params.scratchDirectory = scratch_->path().string();
  // The verdicts reach the table on the page's thread, in the order they were reached.
  return RoundTripWork(std::move(params), [this, kept = scratch_](const RoundTripVerdict& v) {
    RowModels row{Q(v.model), {}, {}, kept};
    if (v.report) {
      row.rebuilt = Q(v.report->pathB);
      row.highlights = HighlightsOf(*v.report);
    }
    QString verdict = Q(VerdictText(v));
    QMetaObject::invokeMethod(
        this,
        [this, row, verdict] {
          rows_.push_back(row);
          AddVerdictRow(row.original, verdict);
        },
        Qt::QueuedConnection);
  });
}

void DecompilePage::RowChosen() {
  const int row = verdictTable_->currentRow();
  compareButton_->setEnabled(row >= 0 && static_cast<size_t>(row) < rows_.size() &&
                             !rows_[static_cast<size_t>(row)].rebuilt.isEmpty());
}

void DecompilePage::CompareRow(int row) {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const RowModels& models = rows_[static_cast<size_t>(row)];
  if (models.rebuilt.isEmpty()) return;
  ModelCompareWindow* window =
      OpenModelComparison(models.original, models.rebuilt, models.highlights, this,
                          settings_.Get(settings::kGameDirectory));
  // The window keeps the scratch folder (and so the rebuilt model) until it closes.
  connect(window, &QObject::destroyed, this, [kept = models.scratch] { (void)kept; });
}

void DecompilePage::AddVerdictRow(const QString& model, const QString& verdict) {
  const int row = verdictTable_->rowCount();
  verdictTable_->insertRow(row);
  verdictTable_->setItem(row, 0, new QTableWidgetItem(model));
  auto* item = new QTableWidgetItem(verdict);
  item->setToolTip(verdict);
  verdictTable_->setItem(row, 1, item);
  verdictTable_->resizeColumnToContents(0);
  verdictTable_->show();
  compareButton_->show();
  RowChosen();
}

void DecompilePage::JobEnded(const JobVerdict& verdict) {
  status_->FinishJob(verdict);
  emit JobFinished(verdict.Succeeded());
}

}  // namespace kw
