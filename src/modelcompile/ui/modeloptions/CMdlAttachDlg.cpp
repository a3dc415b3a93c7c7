// The "Attachments" tab: the attachment list.
#include "modelcompile/ui/modeloptions/CMdlAttachDlg.h"

#include "modelcompile/ui/modeloptions/CAttachDialog.h"

namespace kw {

CMdlAttachDlg::CMdlAttachDlg(Prompts& prompts, ModelItemLists& lists, QWidget* parent)
    : RecordListPage(prompts, lists.attachments, "Attachments",
                     {"Name", "Bone", "Translation", "Rotation"},
                     {"Internal Error, unable to find attachment",
                      "Internal Error, unable to find attachment"},
                     parent) {
  setObjectName("CMdlAttachDlg");
  FillRows();
}

bool CMdlAttachDlg::RunItemDialog(AttachmentItem& item) {
  CAttachDialog dialog(prompts(), item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList CMdlAttachDlg::RowTextsOf(const AttachmentItem& item) const {
  return {Q(item.name), Q(item.bone), Q(item.translation), Q(item.rotation)};
}

}  // namespace kw
