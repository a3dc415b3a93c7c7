// CMdlMatDialog: modal help dialog of the Compile Model page (not a material page).
// "Material Path Help": where the model looks for its materials.
#pragma once

#include "uikit/HelpDialog.h"

namespace kw {

class CMdlMatDialog : public HelpDialog {
  Q_OBJECT
 public:
  explicit CMdlMatDialog(QWidget* parent = nullptr);
};

}  // namespace kw
