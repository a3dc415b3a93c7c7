#include "decompiler/ui/BatchDecompilePanel.h"

#include <QBrush>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Format.h"
#include "decompiler/batch/BatchInputs.h"
#include "decompiler/batch/BatchRun.h"
#include "tools/Job.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"

namespace kw {
namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QString& s) {
  return s.toStdString();
}

enum Column { kModel, kVerdict, kFiles, kSeconds, kColumns };

// The filter's patterns, split at spaces.
std::vector<std::string> Patterns(const QString& filter) {
  std::vector<std::string> patterns;
  for (const QString& part : filter.split(' ', Qt::SkipEmptyParts)) patterns.push_back(S(part));
  return patterns;
}

}  // namespace

BatchDecompilePanel::BatchDecompilePanel(Prompts& prompts,
                                         std::function<std::string()> outputFolder,
                                         std::function<int()> jobOptions, QWidget* parent)
    : QWidget(parent), outputFolder_(std::move(outputFolder)), jobOptions_(std::move(jobOptions)) {
  setObjectName("batchDecompilePanel");
  pickFolder_ = PlatformFolderPicker(this);
  auto* group = new QGroupBox("Decompile a Folder or an Archive (VPK, GMA)", this);
  sourceEdit_ = new QLineEdit(group);
  sourceEdit_->setObjectName("batchSourceEdit");
  sourceEdit_->setPlaceholderText("a folder of models, or hl2_misc_dir.vpk");
  browseButton_ = new ImageButton("IDB_OPEN", group);
  browseButton_->setObjectName("batchBrowseButton");
  browseButton_->setToolTip("Choose a folder of models");
  filterEdit_ = new QLineEdit(group);
  filterEdit_->setObjectName("batchFilterEdit");
  filterEdit_->setPlaceholderText("every model, or patterns such as models/props_c17/*");
  startButton_ = new QPushButton("Decompile All", group);
  startButton_->setObjectName("batchStartButton");
  progress_ = new QProgressBar(group);
  progress_->setObjectName("batchProgress");
  ShowProgressOf(0);
  table_ = new QTableWidget(0, kColumns, group);
  table_->setObjectName("batchTable");
  table_->setHorizontalHeaderLabels({"Model", "Verdict", "Files", "Seconds"});
  table_->horizontalHeader()->setSectionResizeMode(kModel, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(kVerdict, QHeaderView::Stretch);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setMinimumHeight(140);

  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(sourceEdit_, 1);
  sourceRow->addWidget(browseButton_);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel("Filter:", group));
  filterRow->addWidget(filterEdit_, 1);
  filterRow->addWidget(startButton_);
  auto* layout = new QVBoxLayout(group);
  layout->addLayout(sourceRow);
  layout->addLayout(filterRow);
  layout->addWidget(progress_);
  layout->addWidget(table_, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(group);

  job_ = new Job(prompts, this);
  new JobButton(startButton_, *job_, [this] { Start(); });
  connect(job_, &Job::Finished, this,
          [this](const JobVerdict& verdict) { emit JobFinished(verdict.Succeeded()); });
  connect(browseButton_, &QAbstractButton::clicked, this, [this] {
    std::string chosen;
    if (pickFolder_(S(sourceEdit_->text()), "Folder of Models", chosen))
      sourceEdit_->setText(Q(chosen));
  });
}

BatchDecompilePanel::~BatchDecompilePanel() = default;

bool BatchDecompilePanel::JobRunning() const {
  return job_->IsRunning();
}

void BatchDecompilePanel::StopJob() {
  job_->Stop();
}

void BatchDecompilePanel::Start() {
  const std::string source = S(sourceEdit_->text().trimmed());
  if (source.empty()) return;
  const std::string output = outputFolder_();
  if (output.empty()) return;
  std::vector<std::string> args = {source};
  for (std::string& p : Patterns(filterEdit_->text())) args.push_back(std::move(p));
  BatchOptions options;
  options.outputFolder = output;
  options.jobOptions = jobOptions_();
  table_->setRowCount(0);
  ShowProgressOf(0);
  job_->Start([this, args, options](JobControl& control) mutable {
    const BatchInputs inputs = ExpandBatchInputs(args);
    for (const std::string& problem : inputs.problems) control.Output(problem + "\r\n");
    std::vector<std::string> names;
    for (const BatchModel& m : inputs.models) names.push_back(m.name);
    QMetaObject::invokeMethod(
        this, [this, names] { ShowModels(names); }, Qt::QueuedConnection);
    options.stopRequested = [&control] { return control.StopRequested(); };
    const std::vector<BatchOutcome> outcomes =
        RunBatch(inputs.models, options, [&](size_t model, const BatchOutcome& o, size_t ended) {
          QString verdict = VerdictWord(o.verdict);
          if (!o.reason.empty()) verdict += ": " + Q(o.reason);
          const bool failed = o.verdict == BatchVerdict::Failed;
          QMetaObject::invokeMethod(
              this,
              [this, row = static_cast<int>(model), verdict, files = o.files, s = o.seconds,
               n = static_cast<int>(ended),
               failed] { ShowOutcome(row, verdict, files, s, n, failed); },
              Qt::QueuedConnection);
        });
    size_t failed = 0;
    for (const BatchOutcome& o : outcomes)
      if (o.verdict == BatchVerdict::Failed) ++failed;
    if (control.StopRequested()) return JobVerdict::Stop("the decompile was stopped");
    if (inputs.models.empty()) return JobVerdict::Failure("no model in " + args.front());
    if (failed != 0)
      return JobVerdict::Failure(StrPrintf("%zu of %zu models failed", failed, outcomes.size()));
    return JobVerdict::Success(
        StrPrintf("Decompiled %zu models into %s", outcomes.size(), options.outputFolder.c_str()));
  });
}

void BatchDecompilePanel::ShowModels(const std::vector<std::string>& names) {
  table_->setRowCount(static_cast<int>(names.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    table_->setItem(row, kModel, new QTableWidgetItem(Q(names[static_cast<size_t>(row)])));
    table_->setItem(row, kVerdict, new QTableWidgetItem("waiting"));
  }
  ShowProgressOf(table_->rowCount());
}

// No count before a run has listed its models ("0 of 1 models" said there was one).
void BatchDecompilePanel::ShowProgressOf(int models) {
  progress_->setRange(0, std::max(1, models));
  progress_->setValue(0);
  progress_->setFormat(models == 0
                           ? QString()
                           : QString("%v of %1 model%2").arg(models).arg(models == 1 ? "" : "s"));
}

void BatchDecompilePanel::ShowOutcome(int row, const QString& verdict, qint64 files, double seconds,
                                      int ended, bool failed) {
  if (row < table_->rowCount()) {
    auto* item = new QTableWidgetItem(verdict);
    if (failed) item->setForeground(QBrush(Qt::red));
    item->setToolTip(verdict);
    table_->setItem(row, kVerdict, item);
    table_->setItem(row, kFiles, new QTableWidgetItem(QString::number(files)));
    table_->setItem(row, kSeconds, new QTableWidgetItem(QString::number(seconds, 'f', 2)));
  }
  progress_->setValue(ended);
}

}  // namespace kw
