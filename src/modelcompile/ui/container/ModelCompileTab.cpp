// The compile-mode container of the Model Compile tab.
#include "modelcompile/ui/container/ModelCompileTab.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "modelcompile/ui/studiomdloptions/CStudiomdlOptionsDialog.h"
#include "qccompile/ui/QcCompilePage.h"
#include "uikit/FixedWidthTabWidget.h"
#include "uikit/PageWidgets.h"

namespace kw {

ModelCompileTab::ModelCompileTab(const ModelPageContext& context, QWidget* parent)
    : TabPage(parent), context_(context) {
  setObjectName("ModelCompileTab");
  tabs_ = new FixedWidthTabWidget(4, this);
  tabs_->setObjectName("compileModeTabs");
  modelPage_ = new CompileModelPage(context, tabs_);
  qcPage_ = new QcCompilePage(context.settings, context.prompts, context.shell, context.toolOutput,
                              tabs_);
  tabs_->addTab(modelPage_, "Compile Model");
  tabs_->addTab(qcPage_, "Compile w/Existing QC");
  studiomdlOptions_ = new QPushButton("StudioMdl Options", this);
  studiomdlOptions_->setObjectName("studiomdlOptionsButton");
  tabs_->setCornerWidget(studiomdlOptions_, Qt::TopRightCorner);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  SelectCompileMode(context_.settings.Get(settings::kCompileMode));
  connect(studiomdlOptions_, &QPushButton::clicked, this, &ModelCompileTab::OpenStudiomdlOptions);
  connect(modelPage_, &TabPage::projectNameChanged, this, &TabPage::projectNameChanged);
}

QString ModelCompileTab::ProjectName() const {
  return modelPage_->ProjectName();
}

int ModelCompileTab::CompileMode() const {
  return tabs_->currentIndex();
}

void ModelCompileTab::SelectCompileMode(int mode) {
  // A stored value other than the two pages shows the first, as a fresh start does.
  tabs_->setCurrentIndex(mode == kCompileExistingQc ? kCompileExistingQc : kCompileModel);
}

void ModelCompileTab::SetFileDialogs(FileDialogs& dialogs) {
  modelPage_->SetFileDialogs(dialogs);
  qcPage_->SetFileDialogs(dialogs);
}

void ModelCompileTab::SetMaterialDirectory(const QString& directory) {
  modelPage_->SetMaterialDirectory(directory);
}

void ModelCompileTab::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  TabPage* visible = CompileMode() == kCompileExistingQc ? static_cast<TabPage*>(qcPage_)
                                                         : static_cast<TabPage*>(modelPage_);
  visible->HandleDrop(files, visible->mapFrom(this, pointInPage));
}

void ModelCompileTab::StoreSettings() {
  context_.settings.Set(settings::kCompileMode, CompileMode());
  modelPage_->StoreSettings();
  qcPage_->StoreQcFileSetting();
}

bool ModelCompileTab::JobRunning() const {
  return modelPage_->JobRunning() || qcPage_->JobRunning();
}

void ModelCompileTab::StopJobs() {
  modelPage_->StopJobs();
  qcPage_->StopJobs();
}

void ModelCompileTab::OpenStudiomdlOptions() {
  CStudiomdlOptionsDialog(context_.modelOptions, this).exec();
}

}  // namespace kw
