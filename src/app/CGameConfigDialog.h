// CGameConfigDialog: modal dialog of the main window.
// The game directory and the SDK tools directory. A confirmed browse writes
// its folder to the settings at once (Cancel does not take it back); OK writes both fields as
// typed, after saying which folder looks wrong (an SDK folder that is not there, a game folder
// without gameinfo.txt) and letting the person keep them or go back.
#pragma once

#include <QDialog>
#include <string>

#include "uikit/CFolderDialog.h"

class QLineEdit;

namespace kw {

class Prompts;
class SettingsStore;
class ImageButton;

class CGameConfigDialog : public QDialog {
  Q_OBJECT
 public:
  // picker: the folder chooser (the platform's when empty).
  CGameConfigDialog(SettingsStore& settings, Prompts& prompts, QWidget* parent = nullptr,
                    FolderPicker picker = {});

  void accept() override;

  // What is wrong with the two folders, one line each; empty when both look right.
  static std::string FolderProblems(const std::string& gameFolder, const std::string& sdkFolder);

 private:
  void BrowseSdkDirectory();
  void BrowseGameDirectory();

  SettingsStore& settings_;
  Prompts& prompts_;
  FolderPicker picker_;
  QLineEdit* gameEdit_ = nullptr;
  QLineEdit* sdkEdit_ = nullptr;
};

}  // namespace kw
