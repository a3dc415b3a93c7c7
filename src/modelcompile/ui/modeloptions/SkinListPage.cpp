// The "Skins" tab: the skin (texture name) list.
#include "modelcompile/ui/modeloptions/SkinListPage.h"

#include "modelcompile/ui/modeloptions/CSkinDialog.h"

namespace kw {

SkinListPage::SkinListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent)
    : RecordListPage(
          prompts, lists.skins, "Skins", {"Name"},
          {"Internal Error, unable to find skinment", "Internal Error, unable to find skinment"},
          parent) {
  setObjectName("SkinListPage");
  FillRows();
}

bool SkinListPage::RunItemDialog(std::string& item) {
  CSkinDialog dialog(prompts(), item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList SkinListPage::RowTextsOf(const std::string& item) const {
  return {Q(item)};
}

}  // namespace kw
