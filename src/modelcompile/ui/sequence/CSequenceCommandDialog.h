// CSequenceCommandDialog: modal dialog editing one sequence command (its list:
// SequenceCommandListPage). "Edit Animation Command": one command line of a sequence.
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/CommandItemDialog.h"

namespace kw {

class CSequenceCommandDialog : public CommandItemDialog {
  Q_OBJECT
 public:
  CSequenceCommandDialog(Prompts& prompts, const std::string& command, QWidget* parent = nullptr);
};

}  // namespace kw
