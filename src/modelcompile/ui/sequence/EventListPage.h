// EventListPage: tab page of the sequence dialog listing events (one event: CEventDialog).
// The "Events" page of the sequence dialog: the sequence's events as rows (name, frame,
// option). The rows reach the record only when the sequence dialog's OK succeeds.
#pragma once

#include <vector>

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemListPage.h"

namespace kw {

class EventListPage : public ItemListPage {
  Q_OBJECT
 public:
  EventListPage(Prompts& prompts, const std::vector<EventItem>& events, QWidget* parent = nullptr);
  std::vector<EventItem> Events() const;

 protected:
  void AddItem() override;
  void EditRow(QTreeWidgetItem* row) override;
  void RemoveRow(QTreeWidgetItem* row) override;
};

}  // namespace kw
