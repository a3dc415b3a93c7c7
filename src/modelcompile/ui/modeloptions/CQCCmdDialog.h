// CQCCmdDialog: modal dialog editing one extra QC command (its list: CMdlQCCmdDlg).
// "Edit QC Command": one extra QC command line (nothing is checked).
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CQCCmdDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  enum Id { kCommandEdit = 1004 };

  CQCCmdDialog(Prompts& prompts, const std::string& command, QWidget* parent = nullptr);
  const std::string& item() const { return command_; }

 protected:
  std::optional<ItemProblem> TakeFields() override;

 private:
  std::string command_;
  QLineEdit* edit_;
};

}  // namespace kw
