// "Surface Prop Help": Explains the surface property field of the model options.
#pragma once

#include "modelcompile/ui/HelpDialog.h"

namespace kw {

class CSurfacePropHelpDialog : public HelpDialog {
  Q_OBJECT
 public:
  explicit CSurfacePropHelpDialog(QWidget* parent = nullptr);
};

}  // namespace kw
