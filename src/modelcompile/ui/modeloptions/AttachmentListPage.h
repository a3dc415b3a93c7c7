// AttachmentListPage: tab page of the model options listing attachments.
// The "Attachments" tab: the attachment list. Changes reach the list at once, whatever
// the options dialog's OK or Cancel.
#pragma once

#include "modelcompile/ui/itemkit/RecordListPage.h"

namespace kw {

class AttachmentListPage : public RecordListPage<AttachmentItem> {
 public:
  AttachmentListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent = nullptr);

 protected:
  bool RunItemDialog(AttachmentItem& item) override;
  QStringList RowTextsOf(const AttachmentItem& item) const override;
};

}  // namespace kw
