// The event item dialog.
#include "modelcompile/ui/sequence/CEventDialog.h"

#include <QLineEdit>

#include "uikit/PageWidgets.h"

namespace kw {

CEventDialog::CEventDialog(Prompts& prompts, const EventItem& item, QWidget* parent)
    : ItemDialogBase(prompts, "Edit Event ", "CEventDialog", parent), item_(item) {
  name_ = AddField("Event Name/Number", kNameEdit, "eventNameEdit", Q(item.name));
  frame_ = AddField("Animation Frame", kFrameEdit, "frameEdit", Q(item.frame));
  option_ = AddField("Option", kOptionEdit, "optionEdit", Q(item.option));
}

std::optional<ItemProblem> CEventDialog::TakeFields() {
  item_.name = S(name_->text());
  item_.frame = S(frame_->text());
  item_.option = S(option_->text());
  return std::nullopt;
}

}  // namespace kw
