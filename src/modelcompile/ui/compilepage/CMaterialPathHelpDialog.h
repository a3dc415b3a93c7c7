// CMaterialPathHelpDialog: modal help dialog of the Compile Model page.
// "Material Path Help": where the model looks for its materials.
#pragma once

#include "uikit/HelpDialog.h"

namespace kw {

class CMaterialPathHelpDialog : public HelpDialog {
  Q_OBJECT
 public:
  explicit CMaterialPathHelpDialog(QWidget* parent = nullptr);
};

}  // namespace kw
