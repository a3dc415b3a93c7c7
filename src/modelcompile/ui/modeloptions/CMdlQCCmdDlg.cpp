// The "Additional Commands" tab: extra QC command lines.
#include "modelcompile/ui/modeloptions/CMdlQCCmdDlg.h"

#include "modelcompile/ui/modeloptions/CQCCmdDialog.h"

namespace kw {

CMdlQCCmdDlg::CMdlQCCmdDlg(Prompts& prompts, ModelItemLists& lists, QWidget* parent)
    : RecordListPage(prompts, lists.extraCommands, "Additional QC Commands", {"Command"},
                     {"Internal Error, unable to find QC", "Internal Error, unable to find QC"},
                     parent) {
  setObjectName("CMdlQCCmdDlg");
  FillRows();
}

bool CMdlQCCmdDlg::RunItemDialog(std::string& item) {
  CQCCmdDialog dialog(prompts(), item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList CMdlQCCmdDlg::RowTextsOf(const std::string& item) const {
  return {Q(item)};
}

}  // namespace kw
