// The "Additional Commands" tab: extra QC command lines.
#include "modelcompile/ui/modeloptions/QcCommandListPage.h"

#include "modelcompile/ui/modeloptions/CQcCommandDialog.h"

namespace kw {

QcCommandListPage::QcCommandListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent)
    : RecordListPage(prompts, lists.extraCommands, "Additional QC Commands", {"Command"},
                     {"Internal Error, unable to find QC", "Internal Error, unable to find QC"},
                     parent) {
  setObjectName("QcCommandListPage");
  FillRows();
}

bool QcCommandListPage::RunItemDialog(std::string& item) {
  CQcCommandDialog dialog(prompts(), item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList QcCommandListPage::RowTextsOf(const std::string& item) const {
  return {Q(item)};
}

}  // namespace kw
