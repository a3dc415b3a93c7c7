// CRefSmdInfoDialog: modal dialog of the Compile Model page.
// The modal "Reference SMD Info" dialog. It shows the bone, triangle and material
// counts of a reference SMD and replaces a material name inside it ("Replace All").
#pragma once

#include <QDialog>
#include <initializer_list>
#include <string>

#include "common/Prompts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kw {

class CRefSmdInfoDialog : public QDialog {
  Q_OBJECT

 public:
  // `smdPath` is the text of the page's reference SMD field (may be empty). Messages and the
  // replacement question go through `prompts`.
  CRefSmdInfoDialog(std::string smdPath, Prompts& prompts, QWidget* parent = nullptr);

  const std::string& InfoText() const { return infoText_; }

 public slots:
  // Only the button rewrites the file; Escape and the close box close the dialog and change
  // nothing.
  void OnReplaceAll();

 private:
  void BuildControls();
  void FitLabels(std::initializer_list<QLabel*> labels);
  void OnInitDialog();

  std::string smdPath_;
  Prompts& prompts_;
  QPushButton* okButton_ = nullptr;
  QPushButton* replaceAllButton_ = nullptr;
  QComboBox* materialCombo_ = nullptr;
  QLineEdit* replaceWithEdit_ = nullptr;
  QPlainTextEdit* infoEdit_ = nullptr;
  std::string infoText_;
};

}  // namespace kw
