// The VTF Export page: fields, browse dialogs, drops and Extract.
#include "vtfexport/ui/VtfExportPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "tools/Job.h"
#include "uikit/FileDialogs.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"
#include "uikit/JobLogView.h"
#include "uikit/PageWidgets.h"
#include "vtfexport/BuiltInExport.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/VtfExport.h"
#include "vtfexport/ui/TexturePreview.h"

namespace kw {
namespace {

constexpr const char* kInputFilter = "VTF/VMT Files (*.vtf,*.vmt)|*.vtf;*.vmt|";
constexpr const char* kOutputFilter =
    "TGA/VMT Files (*.tga,*.vmt)|*.tga;*.vmt|All Files "
    "(*.tga,*.jpg,*.gif,*.bmp,*.vmt,*.png)|*.tga;*.jpg;*.gif;*.bmp;*.png;*.vmt|";
// The exporter choice's entries, in the order of the "VtfExporter" setting.
constexpr int kBuiltInExporter = 0;
constexpr int kVtf2TgaExporter = 1;

// This page proposes shorter names than the others.
constexpr int kVtfProposedNameLimit = 259;

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

VtfExportPage::VtfExportPage(SettingsStore& settings, Prompts& prompts, QWidget* parent)
    : TabPage(parent), settings_(settings), prompts_(prompts), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("VtfExportPage");
  BuildControls();
  const SettingsStore& store = settings_;
  input_->setText(QString::fromStdString(store.Get(settings::kVtfExportFile)));
  output_->setText(QString::fromStdString(store.Get(settings::kTgaExportFile)));
  exporter_->setCurrentIndex(
      store.Get(settings::kVtfExporter) == kVtf2TgaExporter ? kVtf2TgaExporter : kBuiltInExporter);
  ShowExporterHint();
}

void VtfExportPage::BuildControls() {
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

  exporter_ = new QComboBox(this);
  exporter_->setObjectName("vtfExporterCombo");
  exporter_->addItem("Built-in");
  exporter_->addItem("SDK vtf2tga");
  mip_ = new QSpinBox(this);
  mip_->setObjectName("vtfMipSpin");
  mip_->setRange(0, 15);
  mip_->setToolTip("Mip level to export: 0 is the full size, each next level half of it");
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel("Exporter:", this));
  choices->addWidget(exporter_);
  choices->addSpacing(12);
  choices->addWidget(new QLabel("Mip level:", this));
  choices->addWidget(mip_);
  choices->addStretch(1);

  extract_ = new QPushButton("Extract", this);
  extract_->setObjectName("extractButton");
  hint_ = new QLabel(this);
  hint_->setObjectName("vtfHintLabel");
  hint_->setWordWrap(true);
  outputBox_ = new JobLogView(this);
  outputBox_->setObjectName("vtfOutputView");

  auto* action = new QHBoxLayout;
  action->addWidget(extract_, 0, Qt::AlignTop);
  action->addWidget(hint_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(inputGroup);
  layout->addWidget(outputGroup);
  layout->addLayout(choices);
  layout->addLayout(action);
  // The texture beside its log: the picture shows what an export of these choices writes.
  preview_ = new TexturePreview(this);
  auto* below = new QHBoxLayout;
  below->addWidget(outputBox_, 1);
  below->addWidget(preview_, 1);
  layout->addLayout(below, 1);
  connect(input_, &QLineEdit::textChanged, preview_,
          [this](const QString& text) { preview_->SetFile(text); });
  connect(mip_, &QSpinBox::valueChanged, preview_, &TexturePreview::SetMip);

  connect(exporter_, &QComboBox::currentIndexChanged, this, [this] {
    settings_.Set(settings::kVtfExporter, exporter_->currentIndex());
    ShowExporterHint();
  });
  connect(inputBrowse_, &QAbstractButton::clicked, this, &VtfExportPage::BrowseInput);
  connect(outputBrowse_, &QAbstractButton::clicked, this, &VtfExportPage::BrowseOutput);
  job_ = new Job(prompts_, this);
  new JobButton(extract_, *job_, [this] { StartExtract(); });
  connect(job_, &Job::Output, outputBox_,
          [this](const std::string& text) { outputBox_->AppendLogText(text); });
  connect(job_, &Job::Finished, outputBox_,
          [this](const JobVerdict& verdict) { outputBox_->AppendVerdict(verdict); });
}

bool VtfExportPage::JobRunning() const {
  return job_->IsRunning();
}

void VtfExportPage::StopJobs() {
  job_->Stop();
}

void VtfExportPage::StoreVtfSettings() {
  settings_.Set(settings::kVtfExportFile, input_->text().toStdString());
  settings_.Set(settings::kTgaExportFile, output_->text().toStdString());
  settings_.Set(settings::kVtfExporter, exporter_->currentIndex());
}

void VtfExportPage::ShowExporterHint() {
  const bool sdk = exporter_->currentIndex() == kVtf2TgaExporter;
  mip_->setEnabled(!sdk);
  hint_->setText(sdk ? "This calls vtf2tga. Creating anything but a TGA file will create the TGA "
                       "file too. The final image is converted from the TGA."
                     : "Every frame and face of the mip level is written in the output's format "
                       "(name_f03.png, name_face2.png); a material exports its $basetexture.");
}

void VtfExportPage::SetDefaultOutputName(const QString& inputPath) {
  std::string name = DefaultOutputName(inputPath.toStdString());
  output_->setText(QString::fromStdString(name));
  settings_.Set(settings::kTgaExportFile, name);
}

void VtfExportPage::BrowseInput() {
  FileDialogRequest request{kInputFilter, "Name of Input File",
                            ProposedName(input_->text(), kVtfProposedNameLimit)};
  std::optional<QString> picked = fileDialogs_->OpenFile(this, request);
  if (!picked) return;
  QString chosen = *picked;
  input_->setText(chosen);
  settings_.Set(settings::kVtfExportFile, chosen.toStdString());
  SetDefaultOutputName(chosen);
}

void VtfExportPage::BrowseOutput() {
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

void VtfExportPage::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  if (DropHits(input_, this, pointInPage)) {
    input_->setText(files.first());
    SetDefaultOutputName(files.first());
  } else if (DropHits(output_, this, pointInPage)) {
    output_->setText(files.first());
  }
}

const std::string& VtfExportPage::outputText() const {
  return outputBox_->LogText();
}

// The fields are read when Extract is pressed; while vtf2tga runs the button is the job's Stop.
void VtfExportPage::StartExtract() {
  const std::string input = input_->text().toStdString();
  const std::string output = output_->text().toStdString();
  outputBox_->SetLogText({});
  if (exporter_->currentIndex() == kBuiltInExporter) {
    job_->Start(BuiltInExportWork({input, output, static_cast<uint32_t>(mip_->value())}));
    return;
  }
  // vtf2tga reads only VTFs: a material is turned into its texture first.
  Result<std::string> vtf = VtfOfInput(input);
  if (!vtf) {
    prompts_.Tell(vtf.error(), "VTF2TGA ERROR", PromptIcon::Error);
    return;
  }
  std::optional<VtfExportPlan> plan = PrepareVtfExport(*vtf, output, settings_, prompts_);
  if (!plan) return;
  job_->Start(VtfExportWork(std::move(*plan)));
}

}  // namespace kw
