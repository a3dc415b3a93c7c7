// CEventDialog: modal dialog editing one event (its list is the tab page EventListPage).
// "Edit Event ": one animation event (taken as typed, empty fields included).
#pragma once

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CEventDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  CEventDialog(Prompts& prompts, const EventItem& item, QWidget* parent = nullptr);
  const EventItem& item() const { return item_; }

 protected:
  std::optional<ItemProblem> TakeFields() override;

 private:
  EventItem item_;
  QLineEdit* name_;
  QLineEdit* frame_;
  QLineEdit* option_;
};

}  // namespace kw
