// The "LOD's" tab: the level of detail list.
#include "modelcompile/ui/modeloptions/LodListPage.h"

#include "modelcompile/ui/modeloptions/CLodDialog.h"

namespace kw {

LodListPage::LodListPage(Prompts& prompts, FileDialogs& fileDialogs, ModelItemLists& lists,
                         QWidget* parent)
    : RecordListPage(
          prompts, lists.lods, "LOD Files (Specify files to use for Level Of Detail models)",
          {"SMD File", "Distance"},
          {"Internal Error, unable to find lod", "Internal Error, unable to find Lod"}, parent),
      fileDialogs_(fileDialogs) {
  setObjectName("LodListPage");
  FillRows();
}

bool LodListPage::RunItemDialog(LodItem& item) {
  CLodDialog dialog(prompts(), fileDialogs_, item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList LodListPage::RowTextsOf(const LodItem& item) const {
  return {Q(item.smdFile), Q(item.distance)};
}

}  // namespace kw
