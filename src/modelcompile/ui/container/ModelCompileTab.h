// ModelCompileTab: tab page of the main window (Model Compile), holding two sub-pages.
// The Model Compile tab: a tab strip choosing between the "Compile Model" page and the
// "Compile w/Existing QC" page, and the "StudioMdl Options" button. The chosen page is the
// "Compile Mode" setting.
#pragma once

#include <QString>

#include "modelcompile/ui/ModelPageContext.h"
#include "uikit/TabPage.h"

class QPushButton;

namespace kw {

class CompileModelPage;
class QcCompilePage;
class FileDialogs;
class FixedWidthTabWidget;

class ModelCompileTab : public TabPage {
  Q_OBJECT
 public:
  enum Mode { kCompileModel = 0, kCompileExistingQc = 1 };

  // Shows the page of the "Compile Mode" setting.
  ModelCompileTab(const ModelPageContext& context, QWidget* parent = nullptr);

  // Hands a drop to the visible sub-page; pointInPage is in this page's coordinates.
  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  // The main window's close: "Compile Mode", the model project, the QC file.
  void StoreSettings() override;
  // The model page's project.
  QString ProjectName() const override;
  // The jobs of both sub-pages.
  bool JobRunning() const override;
  void StopJobs() override;

  int CompileMode() const;
  void SelectCompileMode(int mode);

  CompileModelPage* modelPage() const { return modelPage_; }
  QcCompilePage* qcPage() const { return qcPage_; }
  // Both sub-pages use these file dialogs (tests answer them).
  void SetFileDialogs(FileDialogs& dialogs);

 public slots:
  // The material page's compiled material directory, for the model page's read-only field.
  void SetMaterialDirectory(const QString& directory);

 private:
  void OpenStudiomdlOptions();

  ModelPageContext context_;  // references only: copied, not owned
  FixedWidthTabWidget* tabs_;
  QPushButton* studiomdlOptions_;
  CompileModelPage* modelPage_;
  QcCompilePage* qcPage_;
};

}  // namespace kw
