#include "modelcompile/ui/compilepage/CQcPreviewDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "uikit/PageWidgets.h"

namespace kw {

CQcPreviewDialog::CQcPreviewDialog(const std::string& qcPath, const std::string& text,
                                   const std::vector<std::string>& warnings, QWidget* parent)
    : QDialog(parent) {
  setObjectName("CQcPreviewDialog");
  setWindowTitle("Preview QC");
  auto* path = new QLabel("A compile would write " + Q(qcPath) + ":", this);
  path->setObjectName("qcPathLabel");
  path->setTextFormat(Qt::PlainText);
  path->setWordWrap(true);
  path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(path);
  for (const std::string& warning : warnings) {
    auto* line = new QLabel(DisplayLogText(warning), this);
    line->setObjectName("warningLabel");
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    layout->addWidget(line);
  }
  auto* script = new QPlainTextEdit(this);
  script->setObjectName("qcText");
  script->setReadOnly(true);
  script->setLineWrapMode(QPlainTextEdit::NoWrap);
  script->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  script->setPlainText(DisplayLogText(text));
  script->setMinimumSize(560, 360);
  layout->addWidget(script, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName("closeButton");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(720, 520);
}

}  // namespace kw
