// The attachment item dialog: empty vectors become "0 0 0", name and bone are required.
#include "modelcompile/ui/modeloptions/CAttachmentDialog.h"

#include <QLineEdit>

#include "uikit/PageWidgets.h"

namespace kw {

CAttachmentDialog::CAttachmentDialog(Prompts& prompts, const AttachmentItem& item, QWidget* parent)
    : ItemDialogBase(prompts, "Attach Dialog", "CAttachmentDialog", parent), item_(item) {
  name_ = AddField("Attachment", "attachmentEdit", Q(item.name));
  bone_ = AddField("Bone", "boneEdit", Q(item.bone));
  translation_ = AddField("Translation", "translationEdit", Q(item.translation));
  rotation_ = AddField("Rotation", "rotationEdit", Q(item.rotation));
}

std::optional<ItemProblem> CAttachmentDialog::TakeFields() {
  item_.name = S(name_->text());
  item_.bone = S(bone_->text());
  item_.translation = S(translation_->text());
  item_.rotation = S(rotation_->text());
  return CheckAttachment(item_);
}

}  // namespace kw
