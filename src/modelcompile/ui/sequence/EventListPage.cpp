// The events page: events are taken as typed, empty texts included.
#include "modelcompile/ui/sequence/EventListPage.h"

#include <QTreeWidget>

#include "modelcompile/ui/sequence/CEventDialog.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

QStringList RowTextsOf(const EventItem& event) {
  return {Q(event.name), Q(event.frame), Q(event.option)};
}

}  // namespace

EventListPage::EventListPage(Prompts& prompts, const std::vector<EventItem>& events,
                             QWidget* parent)
    : ItemListPage(prompts, "Additional Sequence and Animation Commands",
                   {"Name    ", "Frame   ", "Option  "}, parent) {
  setObjectName("EventListPage");
  for (const EventItem& event : events) AddRow(RowTextsOf(event));
}

std::vector<EventItem> EventListPage::Events() const {
  std::vector<EventItem> events;
  for (int row = 0; row < RowCount(); ++row) {
    QStringList texts = RowTexts(row);
    events.push_back({S(texts[0]), S(texts[1]), S(texts[2])});
  }
  return events;
}

void EventListPage::AddItem() {
  CEventDialog dialog(prompts(), EventItem{}, this);
  if (dialog.exec() == QDialog::Accepted) AddRow(RowTextsOf(dialog.item()));
}

void EventListPage::EditRow(QTreeWidgetItem* row) {
  EventItem event{S(row->text(0)), S(row->text(1)), S(row->text(2))};
  CEventDialog dialog(prompts(), event, this);
  if (dialog.exec() == QDialog::Accepted) SetRowTexts(row, RowTextsOf(dialog.item()));
}

void EventListPage::RemoveRow(QTreeWidgetItem* row) {
  delete row;
}

}  // namespace kw
