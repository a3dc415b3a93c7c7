// CStudiomdlOptionsDialog: modal dialog of the Model Compile tab.
// "StudioMdl Options": the ten optional studiomdl switches of the shared options as check boxes.
// OK writes all its bits at once; closing any other way changes nothing.
#pragma once

#include <QDialog>
#include <array>

#include "modelcompile/StudiomdlFlags.h"

class QCheckBox;

namespace kw {

struct ModelOptions;

class CStudiomdlOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // One box for each row of the switch table; object names are the captions in camel case with
  // "Check" ("fullCollideCheck", "dumpHitBoxesCheck").
  explicit CStudiomdlOptionsDialog(ModelOptions& options, QWidget* parent = nullptr);

  static QString CheckBoxName(std::string_view caption);

 private:
  void OnOk();

  ModelOptions& options_;
  std::array<QCheckBox*, kStudiomdlSwitches.size()> boxes_{};
};

}  // namespace kw
