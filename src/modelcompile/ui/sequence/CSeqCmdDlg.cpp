// The sequence commands page: an empty command adds or changes nothing.
#include "modelcompile/ui/sequence/CSeqCmdDlg.h"

#include <QTreeWidget>

#include "modelcompile/ui/sequence/CAnimEditCtrl.h"
#include "uikit/PageWidgets.h"

namespace kw {

CSeqCmdDlg::CSeqCmdDlg(Prompts& prompts, const std::vector<std::string>& commands, QWidget* parent)
    : ItemListPage(prompts, "Additional Sequence and Animation Commands", {"Command    "}, parent) {
  setObjectName("CSeqCmdDlg");
  for (const std::string& command : commands) AddRow({Q(command)});
}

std::vector<std::string> CSeqCmdDlg::Commands() const {
  std::vector<std::string> commands;
  for (int row = 0; row < RowCount(); ++row) commands.push_back(S(RowTexts(row).front()));
  return commands;
}

void CSeqCmdDlg::AddItem() {
  CAnimEditCtrl dialog(prompts(), std::string(), this);
  if (dialog.exec() == QDialog::Accepted && !dialog.item().empty()) AddRow({Q(dialog.item())});
}

void CSeqCmdDlg::EditRow(QTreeWidgetItem* row) {
  CAnimEditCtrl dialog(prompts(), S(row->text(0)), this);
  if (dialog.exec() == QDialog::Accepted && !dialog.item().empty())
    SetRowTexts(row, {Q(dialog.item())});
}

void CSeqCmdDlg::RemoveRow(QTreeWidgetItem* row) {
  delete row;
}

}  // namespace kw
