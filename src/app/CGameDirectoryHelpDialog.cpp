#include "app/CGameDirectoryHelpDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kw {

CGameDirectoryHelpDialog::CGameDirectoryHelpDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("CGameDirectoryHelpDialog");
  setWindowTitle("Game Directory Help");
  auto* text = new QLabel(
      "This is the top level directory under which all compiled assets are stored. Press Configure "
      "to change it.",
      this);
  text->setObjectName("helpText");
  text->setWordWrap(true);
  text->setMinimumWidth(280);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kw
