// The studiomdl status window.
#include "modelcompile/ui/CStudioMDLStatusDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "qccompile/ui/PageWidgets.h"
#include "uikit/QtToolProgress.h"

namespace kw {

CStudioMDLStatusDialog::CStudioMDLStatusDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("CStudioMDLStatusDialog");
  setWindowTitle("StudioMDL Status");
  setModal(false);
  log_ = new QPlainTextEdit(this);
  log_->setObjectName("statusEdit");
  SetControlId(log_, kLogEdit);
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  log_->setFont(fixed);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  SetControlId(progress_, kProgressBar);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  toolProgress_ = std::make_unique<QtToolProgress>(progress_);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("okButton");
  SetControlId(ok, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Progress:", this));
  bottom->addWidget(progress_, 1);
  bottom->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_, 1);
  layout->addLayout(bottom);
  resize(720, 460);
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

CStudioMDLStatusDialog::~CStudioMDLStatusDialog() = default;

void CStudioMDLStatusDialog::ShowLog(const std::string& text) {
  logText_ = text;
  log_->setPlainText(DisplayLogText(text));
  log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

ToolProgress* CStudioMDLStatusDialog::Progress() {
  return toolProgress_.get();
}

void CStudioMDLStatusDialog::CentreOver(const QWidget* widget) {
  QPoint centre = widget->mapToGlobal(widget->rect().center());
  QSize size = frameGeometry().size();
  move(centre - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace kw
