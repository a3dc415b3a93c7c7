// The VTF Export page: fields, browse dialogs, drops and Extract.
#include "vtfexport/ui/CVTFDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "tools/Job.h"
#include "uikit/FileDialogs.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"
#include "uikit/JobLogView.h"
#include "uikit/PageWidgets.h"
#include "vtfexport/VtfExport.h"

namespace kw {
namespace {

constexpr const char* kInputFilter = "VTF Files (*.vtf)|*.vtf|";
constexpr const char* kOutputFilter =
    "TGA/VMT Files (*.tga,*.vmt)|*.tga;*.vmt|All Files "
    "(*.tga,*.jpg,*.gif,*.bmp,*.vmt,*.png)|*.tga;*.jpg;*.gif;*.bmp;*.png;*.vmt|";
// This page proposes shorter names than the others.
constexpr int kVtfProposedNameLimit = 259;

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

CVTFDialog::CVTFDialog(SettingsStore& settings, Prompts& prompts, QWidget* parent)
    : TabPage(parent), settings_(settings), prompts_(prompts), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("CVTFDialog");
  BuildControls();
  const SettingsStore& store = settings_;
  input_->setText(QString::fromStdString(store.Get(settings::kVtfExportFile)));
  output_->setText(QString::fromStdString(store.Get(settings::kTgaExportFile)));
}

void CVTFDialog::BuildControls() {
  auto* inputGroup = new QGroupBox("VTF/VMT File", this);
  input_ = NewEdit(inputGroup, "vtfInputEdit");
  inputBrowse_ = new ImageButton("IDB_OPEN", inputGroup);
  inputBrowse_->setObjectName("vtfInputBrowseButton");
  auto* inputLayout = new QHBoxLayout(inputGroup);
  inputLayout->addWidget(input_, 1);
  inputLayout->addWidget(inputBrowse_);

  auto* outputGroup = new QGroupBox("TGA/PNG/GIF/JPEG/DDS Output", this);
  output_ = NewEdit(outputGroup, "vtfOutputEdit");
  outputBrowse_ = new ImageButton("IDB_SAVEF", outputGroup);
  outputBrowse_->setObjectName("vtfOutputBrowseButton");
  auto* outputLayout = new QHBoxLayout(outputGroup);
  outputLayout->addWidget(output_, 1);
  outputLayout->addWidget(outputBrowse_);

  extract_ = new QPushButton("Extract", this);
  extract_->setObjectName("extractButton");
  auto* hint = new QLabel(
      "This calls vtf2tga. Creating anything but a TGA file will create the TGA file too. The "
      "final image is converted from the TGA.",
      this);
  hint->setObjectName("vtfHintLabel");
  hint->setWordWrap(true);
  outputBox_ = new JobLogView(this);
  outputBox_->setObjectName("vtfOutputView");

  auto* action = new QHBoxLayout;
  action->addWidget(extract_, 0, Qt::AlignTop);
  action->addWidget(hint, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(inputGroup);
  layout->addWidget(outputGroup);
  layout->addLayout(action);
  layout->addWidget(outputBox_, 1);

  connect(inputBrowse_, &QAbstractButton::clicked, this, &CVTFDialog::BrowseInput);
  connect(outputBrowse_, &QAbstractButton::clicked, this, &CVTFDialog::BrowseOutput);
  job_ = new Job(prompts_, this);
  new JobButton(extract_, *job_, [this] { StartExtract(); });
  connect(job_, &Job::Output, outputBox_,
          [this](const std::string& text) { outputBox_->AppendLogText(text); });
  connect(job_, &Job::Finished, outputBox_,
          [this](const JobVerdict& verdict) { outputBox_->AppendVerdict(verdict); });
}

void CVTFDialog::StoreVtfSettings() {
  settings_.Set(settings::kVtfExportFile, input_->text().toStdString());
  settings_.Set(settings::kTgaExportFile, output_->text().toStdString());
}

void CVTFDialog::SetDefaultOutputName(const QString& inputPath) {
  std::string name = DefaultOutputName(inputPath.toStdString());
  output_->setText(QString::fromStdString(name));
  settings_.Set(settings::kTgaExportFile, name);
}

void CVTFDialog::BrowseInput() {
  FileDialogRequest request{kInputFilter, "Name of Input File",
                            ProposedName(input_->text(), kVtfProposedNameLimit)};
  std::optional<QString> picked = fileDialogs_->OpenFile(this, request);
  if (!picked) return;
  QString chosen = *picked;
  input_->setText(chosen);
  settings_.Set(settings::kVtfExportFile, chosen.toStdString());
  SetDefaultOutputName(chosen);
}

void CVTFDialog::BrowseOutput() {
  FileDialogRequest request{kOutputFilter, "Name of TGA or VMT Output File",
                            ProposedName(output_->text(), kVtfProposedNameLimit)};
  request.confirmOverwrite = true;
  request.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  std::optional<QString> picked = fileDialogs_->SaveFile(this, request);
  if (!picked) return;
  QString chosen = *picked;
  output_->setText(chosen);
  settings_.Set(settings::kTgaExportFile, chosen.toStdString());
}

void CVTFDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  if (DropHits(input_, this, pointInPage)) {
    input_->setText(files.first());
    SetDefaultOutputName(files.first());
  } else if (DropHits(output_, this, pointInPage)) {
    output_->setText(files.first());
  }
}

const std::string& CVTFDialog::outputText() const {
  return outputBox_->LogText();
}

// The fields are read when Extract is pressed; while vtf2tga runs the button is the job's Stop.
void CVTFDialog::StartExtract() {
  std::optional<VtfExportPlan> plan = PrepareVtfExport(
      input_->text().toStdString(), output_->text().toStdString(), settings_, prompts_);
  if (!plan) return;
  outputBox_->SetLogText({});
  job_->Start(VtfExportWork(std::move(*plan)));
}

}  // namespace kw
