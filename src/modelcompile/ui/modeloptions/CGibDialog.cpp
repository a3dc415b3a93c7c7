// The gib item dialog. Its browse button has no file dialog behind it: it only says so.
#include "modelcompile/ui/modeloptions/CGibDialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/Prompts.h"
#include "uikit/PageWidgets.h"

namespace kw {

CGibDialog::CGibDialog(Prompts& prompts, const GibItem& item, QWidget* parent)
    : ItemDialogBase(prompts, "Gib Dialog", "CGibDialog", parent), item_(item) {
  auto* group = new QGroupBox("Gib Model Name", this);
  model_ = new QLineEdit(Q(item.model), group);
  model_->setObjectName("gibModelEdit");
  model_->setAcceptDrops(false);
  QAbstractButton* browse = MakeImageButton("IDB_OPEN", "gibBrowseButton", group);
  auto* row = new QHBoxLayout(group);
  row->addWidget(model_, 1);
  row->addWidget(browse);
  body()->addWidget(group);
  health_ = AddField("Health", "healthEdit", Q(item.health));
  fadeTime_ = AddField("Fade Time", "fadeTimeEdit", Q(item.fadeTime));
  connect(browse, &QAbstractButton::clicked, this, [this] {
    this->prompts().Tell("No MDL File Selected!", DefaultMessageTitle(), PromptIcon::None);
  });
}

std::optional<ItemProblem> CGibDialog::TakeFields() {
  item_.model = S(model_->text());
  item_.health = S(health_->text());
  item_.fadeTime = S(fadeTime_->text());
  return std::nullopt;
}

}  // namespace kw
