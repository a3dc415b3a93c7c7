// The event item dialog.
#include "modelcompile/ui/sequence/CEventDialog.h"

#include <QLineEdit>

#include "uikit/PageWidgets.h"

namespace kw {

CEventDialog::CEventDialog(Prompts& prompts, const EventItem& item, QWidget* parent)
    : ItemDialogBase(prompts, "Edit Event ", "CEventDialog", parent), item_(item) {
  name_ = AddField("Event Name/Number", "eventNameEdit", Q(item.name));
  frame_ = AddField("Animation Frame", "frameEdit", Q(item.frame));
  option_ = AddField("Option", "optionEdit", Q(item.option));
}

std::optional<ItemProblem> CEventDialog::TakeFields() {
  item_.name = S(name_->text());
  item_.frame = S(frame_->text());
  item_.option = S(option_->text());
  return std::nullopt;
}

}  // namespace kw
