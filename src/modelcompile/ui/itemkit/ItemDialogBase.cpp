// OK and Cancel of the item dialogs, and their labelled fields.
#include "modelcompile/ui/itemkit/ItemDialogBase.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Prompts.h"
#include "uikit/PageWidgets.h"

namespace kw {

ItemDialogBase::ItemDialogBase(Prompts& prompts, const QString& title, const QString& objectName,
                               QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setObjectName(objectName);
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(this);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cancelButton");
  outer->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, &ItemDialogBase::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* ItemDialogBase::AddField(const QString& label, const QString& objectName,
                                    const QString& text) {
  auto* row = new QFormLayout;
  auto* edit = new QLineEdit(text, this);
  edit->setObjectName(objectName);
  edit->setAcceptDrops(false);
  row->addRow(label, edit);
  body_->addLayout(row);
  return edit;
}

void ItemDialogBase::OnOk() {
  if (std::optional<ItemProblem> problem = TakeFields()) {
    prompts_.Tell(problem->text, problem->title, problem->icon);
    return;
  }
  accept();
}

}  // namespace kw
