// "Material Path Help": where the model looks for its materials.
#pragma once

#include "modelcompile/ui/HelpDialog.h"

namespace kw {

class CMdlMatDialog : public HelpDialog {
  Q_OBJECT
 public:
  explicit CMdlMatDialog(QWidget* parent = nullptr);
};

}  // namespace kw
