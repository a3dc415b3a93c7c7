// CGameConfigDialog: modal dialog of the main window.
// The game directory and the SDK tools directory. A confirmed browse writes
// its folder to the settings at once (Cancel does not take it back); OK writes both fields as
// typed. Nothing is checked: the tools are looked for only when a job runs.
#pragma once

#include <QDialog>

#include "uikit/CFolderDialog.h"

class QLineEdit;

namespace kw {

class SettingsStore;
class ImageButton;

class CGameConfigDialog : public QDialog {
  Q_OBJECT
 public:
  // picker: the folder chooser (the platform's when empty).
  CGameConfigDialog(SettingsStore& settings, QWidget* parent = nullptr, FolderPicker picker = {});

  void accept() override;

 private:
  void BrowseSdkDirectory();
  void BrowseGameDirectory();

  SettingsStore& settings_;
  FolderPicker picker_;
  QLineEdit* gameEdit_ = nullptr;
  QLineEdit* sdkEdit_ = nullptr;
};

}  // namespace kw
