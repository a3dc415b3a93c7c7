// The one-line command item dialogs.
#include "modelcompile/ui/itemkit/CommandItemDialog.h"

#include <QLineEdit>

#include "uikit/PageWidgets.h"

namespace kw {

CommandItemDialog::CommandItemDialog(Prompts& prompts, const QString& title,
                                     const QString& objectName, const std::string& command,
                                     qsizetype shownCharacters, QWidget* parent)
    : ItemDialogBase(prompts, title, objectName, parent), command_(command) {
  edit_ = AddField(QString(), "commandEdit", Q(command).left(shownCharacters));
  edit_->setMinimumWidth(360);
}

std::optional<ItemProblem> CommandItemDialog::TakeFields() {
  command_ = S(edit_->text());
  return std::nullopt;
}

}  // namespace kw
