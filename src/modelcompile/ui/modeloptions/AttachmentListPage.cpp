// The "Attachments" tab: the attachment list.
#include "modelcompile/ui/modeloptions/AttachmentListPage.h"

#include "modelcompile/ui/modeloptions/CAttachmentDialog.h"

namespace kw {

AttachmentListPage::AttachmentListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent)
    : RecordListPage(prompts, lists.attachments, "Attachments",
                     {"Name", "Bone", "Translation", "Rotation"},
                     {"Internal Error, unable to find attachment",
                      "Internal Error, unable to find attachment"},
                     parent) {
  setObjectName("AttachmentListPage");
  FillRows();
}

bool AttachmentListPage::RunItemDialog(AttachmentItem& item) {
  CAttachmentDialog dialog(prompts(), item, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  item = dialog.item();
  return true;
}

QStringList AttachmentListPage::RowTextsOf(const AttachmentItem& item) const {
  return {Q(item.name), Q(item.bone), Q(item.translation), Q(item.rotation)};
}

}  // namespace kw
