// CVTFDialog: the VTF Export page. The person names a compiled texture and an output file and
// presses Extract: vtf2tga.exe writes a TGA beside the output name, which is then converted when
// the name asks for another format. The tool's whole output and the conversion line are shown.
#pragma once

#include <QString>
#include <string>

#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kw {

class ImageButton;

class CVTFDialog : public TabPage {
  Q_OBJECT
 public:
  CVTFDialog(PageContext& context, QWidget* parent = nullptr);

  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override;
  void StoreSettings() override { StoreVtfSettings(); }

  // Writes "VTFExportFile" and "TGAExportFile" from the two fields.
  void StoreVtfSettings();
  // The output field becomes the input with its extension replaced by "tga"; the name is stored.
  void SetDefaultOutputName(const QString& inputPath);

  // The output box's text exactly as made ("\r\n" line ends).
  const std::string& outputText() const { return outputText_; }

 private:
  void BuildControls();
  void BrowseInput();
  void BrowseOutput();
  void Extract();
  void ShowOutput(const std::string& text);
  QRect RectInPage(const QWidget* widget) const;

  PageContext& context_;
  QLineEdit* input_ = nullptr;
  ImageButton* inputBrowse_ = nullptr;
  QLineEdit* output_ = nullptr;
  ImageButton* outputBrowse_ = nullptr;
  QPushButton* extract_ = nullptr;
  QPlainTextEdit* outputBox_ = nullptr;
  std::string outputText_;
};

}  // namespace kw
