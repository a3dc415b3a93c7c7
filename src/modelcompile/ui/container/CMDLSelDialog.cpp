// The compile-mode container of the Model Compile tab.
#include "modelcompile/ui/container/CMDLSelDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ui/compilepage/CMDLDialog.h"
#include "modelcompile/ui/studiomdloptions/CStudiomdlOptionsDialog.h"
#include "qccompile/ui/CQCCompileDialog.h"
#include "uikit/FixedWidthTabWidget.h"
#include "uikit/PageWidgets.h"

namespace kw {

CMDLSelDialog::CMDLSelDialog(const ModelPageContext& context, QWidget* parent)
    : TabPage(parent), context_(context) {
  setObjectName("CMDLSelDialog");
  tabs_ = new FixedWidthTabWidget(4, this);
  tabs_->setObjectName("compileModeTabs");
  modelPage_ = new CMDLDialog(context, tabs_);
  qcPage_ = new CQCCompileDialog(context.settings, context.prompts, context.shell,
                                 context.toolOutput, tabs_);
  tabs_->addTab(modelPage_, "Compile Model");
  tabs_->addTab(qcPage_, "Compile w/Existing QC");
  studiomdlOptions_ = new QPushButton("StudioMdl Options", this);
  studiomdlOptions_->setObjectName("studiomdlOptionsButton");
  tabs_->setCornerWidget(studiomdlOptions_, Qt::TopRightCorner);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  SelectCompileMode(context_.settings.Get(settings::kCompileMode));
  connect(studiomdlOptions_, &QPushButton::clicked, this, &CMDLSelDialog::OpenStudiomdlOptions);
  connect(modelPage_, &TabPage::projectNameChanged, this, &TabPage::projectNameChanged);
}

QString CMDLSelDialog::ProjectName() const {
  return modelPage_->ProjectName();
}

int CMDLSelDialog::CompileMode() const {
  return tabs_->currentIndex();
}

void CMDLSelDialog::SelectCompileMode(int mode) {
  // A stored value other than the two pages shows the first, as a fresh start does.
  tabs_->setCurrentIndex(mode == kCompileExistingQc ? kCompileExistingQc : kCompileModel);
}

void CMDLSelDialog::SetFileDialogs(FileDialogs& dialogs) {
  modelPage_->SetFileDialogs(dialogs);
  qcPage_->SetFileDialogs(dialogs);
}

void CMDLSelDialog::SetMaterialDirectory(const QString& directory) {
  modelPage_->SetMaterialDirectory(directory);
}

void CMDLSelDialog::HandleDrop(const QStringList& files, const QPoint& pointInPage) {
  TabPage* visible = CompileMode() == kCompileExistingQc ? static_cast<TabPage*>(qcPage_)
                                                         : static_cast<TabPage*>(modelPage_);
  visible->HandleDrop(files, visible->mapFrom(this, pointInPage));
}

void CMDLSelDialog::StoreSettings() {
  context_.settings.Set(settings::kCompileMode, CompileMode());
  modelPage_->StoreSettings();
  qcPage_->StoreQcFileSetting();
}

bool CMDLSelDialog::JobRunning() const {
  return modelPage_->JobRunning() || qcPage_->JobRunning();
}

void CMDLSelDialog::StopJobs() {
  modelPage_->StopJobs();
  qcPage_->StopJobs();
}

void CMDLSelDialog::OpenStudiomdlOptions() {
  CStudiomdlOptionsDialog(context_.modelOptions, this).exec();
}

}  // namespace kw
