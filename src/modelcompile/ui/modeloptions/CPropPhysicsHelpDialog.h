// CPropPhysicsHelpDialog: modal help dialog of the model options.
// "Prop_Physics types help": Explains the prop_physics type field of the model options.
#pragma once

#include "uikit/HelpDialog.h"

namespace kw {

class CPropPhysicsHelpDialog : public HelpDialog {
  Q_OBJECT
 public:
  explicit CPropPhysicsHelpDialog(QWidget* parent = nullptr);
};

}  // namespace kw
