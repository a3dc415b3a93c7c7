// The "Gibs" tab: the gib list, shown by model name.
#include "modelcompile/ui/modeloptions/GibListPage.h"

#include "modelcompile/ui/modeloptions/CGibDialog.h"

namespace kw {

GibListPage::GibListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent)
    : RecordListPage(
          prompts, lists.gibs, "Gibs - Specify the pieces this model breaks into ", {"Model"},
          {"Internal Error, unable to find gib", "Internal Error, unable to find Gib"}, parent) {
  setObjectName("GibListPage");
  FillRows();
}

bool GibListPage::RunItemDialog(GibItem& item) {
  CGibDialog dialog(prompts(), item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList GibListPage::RowTextsOf(const GibItem& item) const {
  return {Q(item.model)};
}

}  // namespace kw
