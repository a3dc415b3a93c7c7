// CModelOptionsDialog: modal dialog "Model Options", with five tab pages inside.
// "Model Options": the four model-wide values of the QC (scale, surface property, prop_physics
// type, mass) and, on five tabs, the attachment, gib, LOD, skin and extra command lists. OK
// writes the four values into the shared options; the list tabs change their lists at once.
#pragma once

#include <QDialog>

class QLineEdit;
class QTabWidget;

namespace kw {

class FileDialogs;
class ModelItemLists;
class Prompts;
class SettingsStore;
struct ModelOptions;

class CModelOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // Opens on the tab given by the "TabSelect" setting; never writes it.
  CModelOptionsDialog(ModelOptions& options, ModelItemLists& lists, const SettingsStore& settings,
                      Prompts& prompts, FileDialogs& fileDialogs, QWidget* parent = nullptr);

 private:
  void OnOk();

  ModelOptions& options_;
  QLineEdit* scale_;
  QLineEdit* surfaceProp_;
  QLineEdit* propPhysics_;
  QLineEdit* mass_;
  QTabWidget* tabs_;
};

}  // namespace kw
