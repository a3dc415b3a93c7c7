// CommandItemDialog: base class of the item dialogs that edit one command line of text (the
// extra QC commands, CQcCommandDialog; a sequence's commands, CSequenceCommandDialog). Nothing is
// checked.
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CommandItemDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  const std::string& item() const { return command_; }

 protected:
  // The field shows at most `shownCharacters` of `command`.
  CommandItemDialog(Prompts& prompts, const QString& title, const QString& objectName,
                    const std::string& command, qsizetype shownCharacters, QWidget* parent);

  std::optional<ItemProblem> TakeFields() override;

 private:
  std::string command_;
  QLineEdit* edit_;
};

}  // namespace kw
