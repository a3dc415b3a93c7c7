// CSurfacePropHelpDialog: modal help dialog of the model options.
// "Surface Prop Help": Explains the surface property field of the model options.
#pragma once

#include "uikit/HelpDialog.h"

namespace kw {

class CSurfacePropHelpDialog : public HelpDialog {
  Q_OBJECT
 public:
  explicit CSurfacePropHelpDialog(QWidget* parent = nullptr);
};

}  // namespace kw
