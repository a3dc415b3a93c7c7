// The sequence commands page: an empty command adds or changes nothing.
#include "modelcompile/ui/sequence/SequenceCommandListPage.h"

#include <QTreeWidget>

#include "modelcompile/ui/sequence/CSequenceCommandDialog.h"
#include "uikit/PageWidgets.h"

namespace kw {

SequenceCommandListPage::SequenceCommandListPage(Prompts& prompts,
                                                 const std::vector<std::string>& commands,
                                                 QWidget* parent)
    : ItemListPage(prompts, "Additional Sequence and Animation Commands", {"Command    "}, parent) {
  setObjectName("SequenceCommandListPage");
  for (const std::string& command : commands) AddRow({Q(command)});
}

std::vector<std::string> SequenceCommandListPage::Commands() const {
  std::vector<std::string> commands;
  for (int row = 0; row < RowCount(); ++row) commands.push_back(S(RowTexts(row).front()));
  return commands;
}

void SequenceCommandListPage::AddItem() {
  CSequenceCommandDialog dialog(prompts(), std::string(), this);
  if (dialog.exec() == QDialog::Accepted && !dialog.item().empty()) AddRow({Q(dialog.item())});
}

void SequenceCommandListPage::EditRow(QTreeWidgetItem* row) {
  CSequenceCommandDialog dialog(prompts(), S(row->text(0)), this);
  if (dialog.exec() == QDialog::Accepted && !dialog.item().empty())
    SetRowTexts(row, {Q(dialog.item())});
}

void SequenceCommandListPage::RemoveRow(QTreeWidgetItem* row) {
  delete row;
}

}  // namespace kw
