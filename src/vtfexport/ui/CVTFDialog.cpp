// The VTF Export page: fields, browse dialogs, drops and Extract.
#include "vtfexport/ui/CVTFDialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ui/FileFilter.h"
#include "uikit/ImageButton.h"
#include "vtfexport/VtfExport.h"

namespace kw {
namespace {

constexpr const char* kInputFilter = "VTF Files (*.vtf)|*.vtf|";
constexpr const char* kOutputFilter =
    "TGA/VMT Files (*.tga,*.vmt)|*.tga;*.vmt|All Files "
    "(*.tga,*.jpg,*.gif,*.bmp,*.vmt,*.png)|*.tga;*.jpg;*.gif;*.bmp;*.png;*.vmt|";
constexpr int kProposedNameLimit = 259;

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

CVTFDialog::CVTFDialog(PageContext& context, QWidget* parent) : TabPage(parent), context_(context) {
  setObjectName("CVTFDialog");
  BuildControls();
  const SettingsStore& store = context_.settings;
  input_->setText(QString::fromStdString(
      store.GetProfileString(settings::kKilnworks, settings::kVtfExportFile)));
  output_->setText(QString::fromStdString(
      store.GetProfileString(settings::kKilnworks, settings::kTgaExportFile)));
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
  outputBox_ = new QPlainTextEdit(this);
  outputBox_->setObjectName("vtfOutputView");
  outputBox_->setReadOnly(true);
  outputBox_->setLineWrapMode(QPlainTextEdit::NoWrap);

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
  connect(extract_, &QPushButton::clicked, this, &CVTFDialog::Extract);
}

void CVTFDialog::StoreVtfSettings() {
  context_.settings.WriteProfileString(settings::kKilnworks, settings::kVtfExportFile,
                                       input_->text().toStdString());
  context_.settings.WriteProfileString(settings::kKilnworks, settings::kTgaExportFile,
                                       output_->text().toStdString());
}

void CVTFDialog::SetDefaultOutputName(const QString& inputPath) {
  std::string name = DefaultOutputName(inputPath.toStdString());
  output_->setText(QString::fromStdString(name));
  context_.settings.WriteProfileString(settings::kKilnworks, settings::kTgaExportFile, name);
}

void CVTFDialog::BrowseInput() {
  QFileDialog dialog(this, "Name of Input File");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(QtNameFilters(kInputFilter));
  QString current = input_->text().left(kProposedNameLimit);
  if (!current.isEmpty()) dialog.selectFile(current);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString chosen = dialog.selectedFiles().first();
  input_->setText(chosen);
  context_.settings.WriteProfileString(settings::kKilnworks, settings::kVtfExportFile,
                                       chosen.toStdString());
  SetDefaultOutputName(chosen);
}

void CVTFDialog::BrowseOutput() {
  QFileDialog dialog(this, "Name of TGA or VMT Output File");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(QtNameFilters(kOutputFilter));
  QString current = output_->text().left(kProposedNameLimit);
  if (!current.isEmpty())
    dialog.selectFile(current);
  else
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString chosen = dialog.selectedFiles().first();
  output_->setText(chosen);
  context_.settings.WriteProfileString(settings::kKilnworks, settings::kTgaExportFile,
                                       chosen.toStdString());
}

QRect CVTFDialog::RectInPage(const QWidget* widget) const {
  return QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
}

void CVTFDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  if (RectInPage(input_).contains(pointInPage)) {
    input_->setText(files.first());
    SetDefaultOutputName(files.first());
  } else if (RectInPage(output_).contains(pointInPage)) {
    output_->setText(files.first());
  }
}

void CVTFDialog::ShowOutput(const std::string& text) {
  outputText_ = text;
  QString shown = QString::fromStdString(text);
  shown.remove('\r');
  outputBox_->setPlainText(shown);
  outputBox_->verticalScrollBar()->setValue(outputBox_->verticalScrollBar()->maximum());
}

// A second export cannot start while one runs: Extract stays disabled until the tool has ended.
void CVTFDialog::Extract() {
  extract_->setEnabled(false);
  VtfExportResult result =
      RunVtfExport(input_->text().toStdString(), output_->text().toStdString(), context_.settings,
                   context_.prompts, [this](const std::string& text) { ShowOutput(text); });
  if (result.started) ShowOutput(result.text);
  extract_->setEnabled(true);
}

}  // namespace kw
