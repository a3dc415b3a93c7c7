// VtfExportPage: tab page of the main window (VTF Export).
// The VTF Export page. The person names a compiled texture (or a material, for its
// $basetexture) and an output file and presses Extract: the built-in exporter writes every frame
// and face of the chosen mip level in the output's format; with "SDK vtf2tga" chosen,
// vtf2tga.exe writes a TGA beside the output name, which is then converted when the name asks for
// another format. The log shows the header facts or the tool's whole output.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "uikit/TabPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kw {

class SettingsStore;
class Prompts;
class FileDialogs;
class ImageButton;
class Job;
class JobLogView;
class TexturePreview;

class VtfExportPage : public TabPage {
  Q_OBJECT
 public:
  VtfExportPage(SettingsStore& settings, Prompts& prompts, QWidget* parent = nullptr);

  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  void StoreSettings() override { StoreVtfSettings(); }
  bool JobRunning() const override;
  void StopJobs() override;

  // Writes "VTFExportFile" and "TGAExportFile" from the two fields, "VtfExporter" from the choice.
  void StoreVtfSettings();
  // The output field becomes the input with its extension replaced by "tga"; the name is stored.
  void SetDefaultOutputName(const QString& inputPath);

  // The platform's dialogs by default; tests put their own in.
  void SetFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }

  // The output box's text exactly as made ("\r\n" line ends).
  const std::string& outputText() const;

 private:
  void BuildControls();
  void BrowseInput();
  void BrowseOutput();
  void StartExtract();
  void ShowExporterHint();

  SettingsStore& settings_;
  Prompts& prompts_;
  QLineEdit* input_ = nullptr;
  ImageButton* inputBrowse_ = nullptr;
  QLineEdit* output_ = nullptr;
  ImageButton* outputBrowse_ = nullptr;
  QComboBox* exporter_ = nullptr;
  QSpinBox* mip_ = nullptr;
  QLabel* hint_ = nullptr;
  QPushButton* extract_ = nullptr;
  JobLogView* outputBox_ = nullptr;
  TexturePreview* preview_ = nullptr;
  Job* job_ = nullptr;  // a child of the page
  FileDialogs* fileDialogs_;
};

}  // namespace kw
