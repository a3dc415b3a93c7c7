// CGibDialog: modal dialog editing one gib (its list: GibListPage).
// "Gib Dialog": one gib's model name, health and fade time (nothing is checked).
#pragma once

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CGibDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  CGibDialog(Prompts& prompts, const GibItem& item, QWidget* parent = nullptr);
  const GibItem& item() const { return item_; }

 protected:
  std::optional<ItemProblem> TakeFields() override;

 private:
  GibItem item_;
  QLineEdit* model_;
  QLineEdit* health_;
  QLineEdit* fadeTime_;
};

}  // namespace kw
