// The sequence command item dialog. An empty text is accepted here; the commands page adds or
// changes nothing for it.
#include "modelcompile/ui/sequence/CAnimEditCtrl.h"

#include <QLineEdit>

#include "uikit/PageWidgets.h"

namespace kw {

CAnimEditCtrl::CAnimEditCtrl(Prompts& prompts, const std::string& command, QWidget* parent)
    : ItemDialogBase(prompts, "Edit Animation Command", "CAnimEditCtrl", parent),
      command_(command) {
  edit_ = AddField(QString(), kCommandEdit, "commandEdit", Q(command).left(1023));
  edit_->setMinimumWidth(360);
}

std::optional<ItemProblem> CAnimEditCtrl::TakeFields() {
  command_ = S(edit_->text());
  return std::nullopt;
}

}  // namespace kw
