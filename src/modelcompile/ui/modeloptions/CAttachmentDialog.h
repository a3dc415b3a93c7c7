// CAttachmentDialog: modal dialog editing one attachment (its list: AttachmentListPage).
// "Attach Dialog": one attachment's name, bone, translation and rotation.
#pragma once

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CAttachmentDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  CAttachmentDialog(Prompts& prompts, const AttachmentItem& item, QWidget* parent = nullptr);
  // The fields as taken by the last OK.
  const AttachmentItem& item() const { return item_; }

 protected:
  std::optional<ItemProblem> TakeFields() override;

 private:
  AttachmentItem item_;
  QLineEdit* name_;
  QLineEdit* bone_;
  QLineEdit* translation_;
  QLineEdit* rotation_;
};

}  // namespace kw
