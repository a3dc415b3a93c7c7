// CQcCommandDialog: modal dialog editing one extra QC command (its list: QcCommandListPage).
// "Edit QC Command": one extra QC command line (nothing is checked).
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/CommandItemDialog.h"

namespace kw {

class CQcCommandDialog : public CommandItemDialog {
  Q_OBJECT
 public:
  CQcCommandDialog(Prompts& prompts, const std::string& command, QWidget* parent = nullptr);
};

}  // namespace kw
