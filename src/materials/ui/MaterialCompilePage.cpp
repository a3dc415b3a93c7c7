// The Material Compile page: its start from the settings, its check box rules, the material list,
// drops, and the compile.
#include "materials/ui/MaterialCompilePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/BuiltInVtex.h"
#include "materials/MaterialCompile.h"
#include "materials/ui/CEnvmapDialog.h"
#include "materials/ui/CVtexStatusDialog.h"
#include "materials/ui/MaterialThumbnails.h"
#include "tools/Job.h"
#include "uikit/FileDialogs.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"
#include "uikit/PageWidgets.h"
#include "uikit/ToolOutputRelay.h"

namespace kw {
namespace {

// Every kind of image the compile converts to TGA (FreeImage reads them by their content), and
// the TGA lists vtex takes as they are.
constexpr const char* kMapFilter =
    "All Supported Images|*.tga;*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.psd;*.dds;*.ico|"
    "TGA Files (*.tga)|*.tga|All Files (*)|*|";
constexpr const char* kMaterialFilter =
    "Images and TGA Lists|*.tga;*.lst;*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.psd;*.dds;*."
    "ico|TGA and LST Files|*.tga;*.lst|All Files (*)|*|";

enum MaterialColumn { kFilenameColumn = 0, kTypeColumn = 1, kSizeColumn = 2 };

}  // namespace

MaterialCompilePage::MaterialCompilePage(SettingsStore& settings, Prompts& prompts,
                                         ToolOutputRelay& toolOutput, QWidget* parent)
    : TabPage(parent),
      settings_(settings),
      prompts_(prompts),
      toolOutput_(toolOutput),
      job_(new Job(prompts, this)),
      fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("MaterialCompilePage");
  BuildControls();
  ConnectControls();
  ReadSettings();
  // The Type column shows the compiled texture's picture once there is one.
  auto* thumbnails = list_->findChild<MaterialThumbnails*>();
  thumbnails->SetCompiledTexture(kTypeColumn, [this](const QString& row) {
    const SettingsStore& store = settings_;
    return QString::fromStdString(CompiledTexturePath(
        store.Get(settings::kGameDirectory), MakeVtexJob(CurrentValues(), row.toStdString())));
  });
  connect(job_, &Job::Finished, thumbnails, &MaterialThumbnails::Refresh);
  const SettingsStore& store = settings_;
  compiler_->setCurrentIndex(store.Get(settings::kMaterialCompiler) == 1 ? 1 : 0);
  connect(compiler_, &QComboBox::currentIndexChanged, this,
          [this](int index) { settings_.Set(settings::kMaterialCompiler, index); });
}

MaterialCompilePage::~MaterialCompilePage() = default;

bool MaterialCompilePage::JobRunning() const {
  return job_->IsRunning();
}

void MaterialCompilePage::StopJobs() {
  job_->Stop();
}

void MaterialCompilePage::ConnectControls() {
  connect(hasNormalMap_, &QCheckBox::clicked, this, &MaterialCompilePage::OnHasNormalMapClicked);
  connect(hasGlowMap_, &QCheckBox::clicked, this, &MaterialCompilePage::OnHasGlowMapClicked);
  connect(translucent_, &QCheckBox::clicked, this, &MaterialCompilePage::OnTranslucentClicked);
  connect(envMap_, &QCheckBox::clicked, this, &MaterialCompilePage::OnEnvMapClicked);
  connect(envMapSettings_, &QPushButton::clicked, this, &MaterialCompilePage::ShowEnvmapSettings);
  connect(materialsDir_, &QLineEdit::textChanged, this,
          &MaterialCompilePage::materialDirectoryChanged);
  connect(normalBrowse_, &QAbstractButton::clicked, this,
          [this] { BrowseMapInto(hasNormalMap_, normalMap_, "Name of Normal MAP TGA"); });
  connect(glowBrowse_, &QAbstractButton::clicked, this,
          [this] { BrowseMapInto(hasGlowMap_, glowMap_, "Name of Illum MAP TGA"); });
  connect(add_, &QPushButton::clicked, this, &MaterialCompilePage::AddWithFileDialog);
  connect(clear_, &QPushButton::clicked, this, &MaterialCompilePage::ClearSelected);
  connect(clearAll_, &QPushButton::clicked, list_, &QTreeWidget::clear);
  new JobButton(compile_, *job_, [this] { StartCompile(); });
  connect(job_, &Job::Output, this, [this](const std::string& text) {
    if (!status_) return;
    status_->AppendLog(text);
    // Each row's run begins with the compile's own "Running VTEX on" line.
    for (qsizetype at = 0; (at = Q(text).indexOf("Running VTEX on ", at)) >= 0; ++at) {
      ++rowsStarted_;
      status_->ShowProgress(rowsStarted_ - 1, rowsInJob_,
                            QString("row %1 of %2").arg(rowsStarted_).arg(rowsInJob_));
    }
  });
  // The job's progress lines, and only those, also go to the tool output relay: from the job's
  // own delivery, so that they follow the log text that holds them. The relay outlives the page.
  connect(job_, &Job::Progress, this,
          [this](const std::string& line) { toolOutput_.Append(line); });
  connect(job_, &Job::Finished, this, [this](const JobVerdict& verdict) {
    if (status_) status_->FinishJob(verdict);
  });
}

// The controls are read in the page's order; the environment map window is made (hidden) before
// its values are filled.
void MaterialCompilePage::ReadSettings() {
  const SettingsStore& store = settings_;
  MaterialPageSettings values = ReadMaterialSettings(store);
  materialsDir_->setText(QString::fromStdString(values.materialsDir));
  (values.modelsPrefix ? modelsPrefix_ : mapPrefix_)->setChecked(true);
  translucent_->setChecked(values.translucent);
  hasGlowMap_->setChecked(values.hasGlowMap);
  glowMap_->setEnabled(values.hasGlowMap);
  selfIllumTexture_->setChecked(values.selfIllumTexture);
  hasNormalMap_->setChecked(values.hasNormalMap);
  normalMap_->setEnabled(values.hasNormalMap);
  shader_->setCurrentText(QString::fromStdString(values.shader));
  LoadMaterialList();
  normalMap_->setText(QString::fromStdString(values.normalMap));
  glowMap_->setText(QString::fromStdString(values.glowMap));
  envmap_ = new CEnvmapDialog(this);
  envmap_->hide();
  envMap_->setChecked(values.envMap);
  replaceVmt_->setChecked(values.replaceVmt);
  envMapSettings_->setEnabled(values.envMap);
  envmap_->SetValues(values.envmap);
}

void MaterialCompilePage::LoadMaterialList() {
  const SettingsStore& store = settings_;
  for (const settings::TextSetting& key :
       {settings::kMaterial0, settings::kMaterial1, settings::kMaterial2, settings::kMaterial3}) {
    QString path = QString::fromStdString(store.Get(key));
    if (!path.isEmpty() && QFileInfo::exists(path)) AddMaterialFile(path);
  }
  ResizeColumns();
}

void MaterialCompilePage::AddMaterialFile(const QString& path) {
  QFileInfo info(path);
  auto* row = new QTreeWidgetItem(list_);
  row->setText(kFilenameColumn, path);
  row->setIcon(kFilenameColumn, QFileIconProvider().icon(info));
  row->setText(kTypeColumn, QMimeDatabase().mimeTypeForFile(info).comment());
  row->setText(kSizeColumn, info.exists() ? QLocale().formattedDataSize(
                                                info.size(), 2, QLocale::DataSizeTraditionalFormat)
                                          : QString());
  row->setToolTip(kFilenameColumn, path);
}

void MaterialCompilePage::ResizeColumns() {
  FitColumns(list_);
}

void MaterialCompilePage::StoreMaterialSettings() {
  WriteMaterialSettings(settings_, CurrentValues());
}

MaterialPageSettings MaterialCompilePage::CurrentValues() const {
  MaterialPageSettings values;
  values.materialsDir = materialsDir_->text().toStdString();
  values.shader = shader_->currentText().toStdString();
  values.modelsPrefix = modelsPrefix_->isChecked();
  values.translucent = translucent_->isChecked();
  values.hasGlowMap = hasGlowMap_->isChecked();
  values.selfIllumTexture = selfIllumTexture_->isChecked();
  values.hasNormalMap = hasNormalMap_->isChecked();
  values.normalMap = normalMap_->text().toStdString();
  values.glowMap = glowMap_->text().toStdString();
  for (const QString& row : materialRows()) values.materials.push_back(row.toStdString());
  values.envMap = envMap_->isChecked();
  values.replaceVmt = replaceVmt_->isChecked();
  values.envmap = envmap_->Values();
  return values;
}

QString MaterialCompilePage::materialDirectory() const {
  return materialsDir_->text();
}

QStringList MaterialCompilePage::materialRows() const {
  QStringList rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    rows.append(list_->topLevelItem(i)->text(kFilenameColumn));
  return rows;
}

void MaterialCompilePage::OnHasNormalMapClicked() {
  normalMap_->setEnabled(hasNormalMap_->isChecked());
}

void MaterialCompilePage::OnHasGlowMapClicked() {
  glowMap_->setEnabled(hasGlowMap_->isChecked());
  if (hasGlowMap_->isChecked()) translucent_->setChecked(false);
}

// The glow field keeps its enabled state: only the box is cleared.
void MaterialCompilePage::OnTranslucentClicked() {
  if (translucent_->isChecked()) hasGlowMap_->setChecked(false);
}

void MaterialCompilePage::OnEnvMapClicked() {
  envMapSettings_->setEnabled(envMap_->isChecked());
}

void MaterialCompilePage::ShowEnvmapSettings() {
  envmap_->CentreOver(this);
  envmap_->show();
  envmap_->raise();
}

void MaterialCompilePage::SetFileDialogs(FileDialogs& dialogs) {
  fileDialogs_ = &dialogs;
  envmap_->SetFileDialogs(dialogs);
}

// Each test stands on its own: a point may feed the environment map window and a field at once.
void MaterialCompilePage::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  if (files.isEmpty()) return;
  QRect envmapRect(mapFromGlobal(envmap_->frameGeometry().topLeft()),
                   envmap_->frameGeometry().size());
  if (envmap_->placed() && DropHitsRect(envmapRect, pointInPage))
    envmap_->HandleDrop(files, mapToGlobal(pointInPage));
  if (DropHits(normalMap_, this, pointInPage)) normalMap_->setText(files.first());
  if (DropHits(glowMap_, this, pointInPage)) glowMap_->setText(files.first());
  if (DropHits(list_, this, pointInPage)) AddRows(files);
}

void MaterialCompilePage::BrowseMapInto(QCheckBox* gate, QLineEdit* field, const QString& title) {
  if (!gate->isChecked()) return;
  FileDialogRequest request{kMapFilter, title, ProposedName(field->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    field->setText(*chosen);
}

void MaterialCompilePage::AddWithFileDialog() {
  FileDialogRequest request{kMaterialFilter, "Images to Compile", {}};
  if (std::optional<QStringList> chosen = fileDialogs_->OpenFiles(this, request)) AddRows(*chosen);
}

// Files already listed (by name, whatever the case) are not listed twice.
void MaterialCompilePage::AddRows(const QStringList& files) {
  for (const QString& file : files) {
    bool listed = false;
    for (const QString& row : materialRows())
      if (row.compare(file, Qt::CaseInsensitive) == 0) listed = true;
    if (!listed) AddMaterialFile(file);
  }
  ResizeColumns();
  if (list_->topLevelItemCount() > 0)
    list_->scrollToItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
}

void MaterialCompilePage::ClearSelected() {
  QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) {
    prompts_.Tell("No items were selected!", "Warning", PromptIcon::Warning);
    return;
  }
  qDeleteAll(selected);
}

// The log window as the vtex job sees it: created on first use, then emptied, centred over the
// page and shown for every job.
CVtexStatusDialog& MaterialCompilePage::EnsureStatusDialog() {
  if (!statusWindowCreated_) {
    status_ = new CVtexStatusDialog(this);
    statusWindowCreated_ = true;
  }
  return *status_;
}

// The settings are stored and the rows taken as they are when the compile starts; the page stays
// usable meanwhile, and its Compile button is the job's Stop.
void MaterialCompilePage::StartCompile() {
  StoreMaterialSettings();
  MaterialPageSettings values = CurrentValues();
  if (!ConfirmMaterialDirectory(values, prompts_)) return;
  rowsInJob_ = static_cast<int>(values.materials.size());
  rowsStarted_ = 0;
  if (!values.materials.empty()) {
    CVtexStatusDialog& window = EnsureStatusDialog();
    window.StartJob();
    window.ShowOver(this);
  }
  job_->Start(MaterialCompileWork(std::move(values), LocateVtex(settings_)));
}

}  // namespace kw
