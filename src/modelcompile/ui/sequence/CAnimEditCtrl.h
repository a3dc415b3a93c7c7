// CAnimEditCtrl: modal dialog editing one sequence command (not a control).
// "Edit Animation Command": one command line of a sequence.
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/CommandItemDialog.h"

namespace kw {

class CAnimEditCtrl : public CommandItemDialog {
  Q_OBJECT
 public:
  CAnimEditCtrl(Prompts& prompts, const std::string& command, QWidget* parent = nullptr);
};

}  // namespace kw
