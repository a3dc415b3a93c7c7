// The extra QC command item dialog.
#include "modelcompile/ui/modeloptions/CQCCmdDialog.h"

#include <QLineEdit>

#include "uikit/PageWidgets.h"

namespace kw {

CQCCmdDialog::CQCCmdDialog(Prompts& prompts, const std::string& command, QWidget* parent)
    : ItemDialogBase(prompts, "Edit QC Command", "CQCCmdDialog", parent), command_(command) {
  edit_ = AddField(QString(), kCommandEdit, "commandEdit", Q(command));
  edit_->setMinimumWidth(360);
}

std::optional<ItemProblem> CQCCmdDialog::TakeFields() {
  command_ = S(edit_->text());
  return std::nullopt;
}

}  // namespace kw
