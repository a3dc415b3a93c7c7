// MaterialCompilePage: tab page of the main window (Material Compile).
// The Material Compile page. The person collects images in a list, sets the shader
// and the material options, and compiles: one vtex job per row, each shown in the "VTEX Log
// Dialog" window; the job's progress lines also go to the tool output relay, for whichever model
// compile page claimed it last. The page alone holds its values (the radio buttons' models prefix
// among them): no other page reads or writes them. Every change of its compiled material directory
// is announced, so that the main window can copy it into the model compile page.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "materials/MaterialSettings.h"
#include "uikit/TabPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kw {

class SettingsStore;
class Prompts;
class CEnvmapDialog;
class FileDialogs;
class CVtexStatusDialog;
class Job;
class ImageButton;
class ToolOutputRelay;

class MaterialCompilePage : public TabPage {
  Q_OBJECT
 public:
  MaterialCompilePage(SettingsStore& settings, Prompts& prompts, ToolOutputRelay& toolOutput,
                      QWidget* parent = nullptr);
  ~MaterialCompilePage() override;

  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  void StoreSettings() override { StoreMaterialSettings(); }
  bool JobRunning() const override;
  void StopJobs() override;

  // Writes every key of the page and of its environment map window from the controls.
  void StoreMaterialSettings();
  // Adds a row for each stored "Material0".."Material3" whose file exists.
  void LoadMaterialList();
  void AddMaterialFile(const QString& path);

  // The page's values as the compile and the settings see them.
  MaterialPageSettings CurrentValues() const;
  QString materialDirectory() const;
  QStringList materialRows() const;

  // The platform's dialogs by default; tests put their own in (the environment map window's
  // too).
  void SetFileDialogs(FileDialogs& dialogs);

  CEnvmapDialog* envmapDialog() const { return envmap_; }
  // Null until the first job has shown it.
  CVtexStatusDialog* statusDialog() const { return status_; }

 signals:
  // The compiled material directory field changed (also when the page fills it at start).
  void materialDirectoryChanged(const QString& directory);

 private:
  void BuildControls();
  void ConnectControls();
  void ReadSettings();
  void ResizeColumns();

  void OnHasNormalMapClicked();
  void OnHasGlowMapClicked();
  void OnTranslucentClicked();
  void OnEnvMapClicked();
  void ShowEnvmapSettings();
  void BrowseMapInto(QCheckBox* gate, QLineEdit* field, const QString& title);
  void AddWithFileDialog();
  void AddRows(const QStringList& files);
  void ClearSelected();
  void StartCompile();
  CVtexStatusDialog& EnsureStatusDialog();

  SettingsStore& settings_;
  Prompts& prompts_;
  ToolOutputRelay& toolOutput_;  // only appended to: the page never claims it
  QComboBox* shader_ = nullptr;
  QCheckBox* translucent_ = nullptr;
  QCheckBox* hasNormalMap_ = nullptr;
  QCheckBox* hasGlowMap_ = nullptr;
  QCheckBox* envMap_ = nullptr;
  QCheckBox* replaceVmt_ = nullptr;
  QPushButton* envMapSettings_ = nullptr;
  QRadioButton* modelsPrefix_ = nullptr;
  QRadioButton* mapPrefix_ = nullptr;
  QLineEdit* materialsDir_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* clearAll_ = nullptr;
  QLineEdit* normalMap_ = nullptr;
  ImageButton* normalBrowse_ = nullptr;
  QLineEdit* glowMap_ = nullptr;
  ImageButton* glowBrowse_ = nullptr;
  QCheckBox* selfIllumTexture_ = nullptr;
  ImageButton* compile_ = nullptr;
  QComboBox* compiler_ = nullptr;  // "SDK vtex" or "Built-in" ("MaterialCompiler" 0 or 1)

  CEnvmapDialog* envmap_ = nullptr;
  CVtexStatusDialog* status_ = nullptr;
  bool statusWindowCreated_ = false;
  int rowsInJob_ = 0;    // rows of the running compile
  int rowsStarted_ = 0;  // of them, begun so far
  Job* job_ = nullptr;   // a child of the page
  FileDialogs* fileDialogs_;
};

}  // namespace kw
