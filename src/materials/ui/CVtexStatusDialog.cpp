// The vtex log window.
#include "materials/ui/CVtexStatusDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kw {

CVtexStatusDialog::CVtexStatusDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("CVtexStatusDialog");
  setWindowTitle("VTEX Log Dialog");
  setModal(false);

  log_ = new QPlainTextEdit(this);
  log_->setObjectName("vtexLogEdit");
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  log_->setFont(QFont("Monospace"));

  auto* progressLabel = new QLabel("Progress:", this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("vtexProgressBar");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(progressLabel);
  bottom->addWidget(progress_, 1);
  bottom->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_, 1);
  layout->addLayout(bottom);
  resize(640, 420);
}

void CVtexStatusDialog::SetLogText(const std::string& text) {
  text_ = text;
  QString shown = QString::fromStdString(text);
  shown.remove('\r');
  log_->setPlainText(shown);
  log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void CVtexStatusDialog::CentreOver(const QWidget* widget) {
  if (!widget) return;
  QPoint centre = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).center();
  QRect frame = frameGeometry();
  frame.moveCenter(centre);
  move(frame.topLeft());
}

}  // namespace kw
