// CAnimEditCtrl: modal dialog editing one sequence command (not a control).
// "Edit Animation Command": one command line of a sequence.
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CAnimEditCtrl : public ItemDialogBase {
  Q_OBJECT
 public:
  enum Id { kCommandEdit = 1004 };

  CAnimEditCtrl(Prompts& prompts, const std::string& command, QWidget* parent = nullptr);
  const std::string& item() const { return command_; }

 protected:
  std::optional<ItemProblem> TakeFields() override;

 private:
  std::string command_;
  QLineEdit* edit_;
};

}  // namespace kw
