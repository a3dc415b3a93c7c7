// The help dialog frame.
#include "uikit/HelpDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "uikit/PageWidgets.h"

namespace kw {

HelpDialog::HelpDialog(const QString& title, const QString& objectName, QWidget* parent)
    : QDialog(parent) {
  setObjectName(objectName);
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(this);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  outer->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void HelpDialog::AddTextField(const QString& text) {
  auto* field = new QPlainTextEdit(this);
  field->setObjectName("helpText");
  field->setReadOnly(true);
  field->setPlainText(DisplayLogText(S(text)));
  field->setMinimumSize(440, 110);
  body_->addWidget(field);
}

void HelpDialog::AddStaticText(const QString& text, const QString& objectName) {
  auto* label = new QLabel(text, this);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);  // "<gamedir>" is not a tag
  label->setWordWrap(true);
  label->setMinimumWidth(420);
  body_->addWidget(label);
}

}  // namespace kw
