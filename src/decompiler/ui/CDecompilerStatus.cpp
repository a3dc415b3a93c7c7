#include "decompiler/ui/CDecompilerStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kw {

CDecompilerStatus::CDecompilerStatus(QWidget* parent) : QDialog(parent) {
  setObjectName("CDecompilerStatus");
  setWindowTitle("Decompiler Dialog");
  setModal(false);

  logEdit_ = new QPlainTextEdit(this);
  logEdit_->setObjectName("logEdit");
  logEdit_->setReadOnly(true);
  logEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  logEdit_->setMinimumSize(520, 300);

  auto* progressLabel = new QLabel("Progress:", this);
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName("progressBar");
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);

  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("okButton");
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::hide);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(progressLabel);
  bottom->addWidget(progressBar_, 1);
  bottom->addWidget(okButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(logEdit_, 1);
  layout->addLayout(bottom);
}

void CDecompilerStatus::StartJob() {
  log_.clear();
  logEdit_->clear();
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
}

void CDecompilerStatus::AppendLogText(const QString& text) {
  if (text.isEmpty()) return;
  log_ += text;
  // The edit shows plain line breaks; the log itself keeps the job's "\r\n".
  QString shown = text;
  shown.remove(QChar('\r'));
  QScrollBar* bar = logEdit_->verticalScrollBar();
  bool atEnd = bar->value() == bar->maximum();
  QTextCursor cursor(logEdit_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(shown);
  if (atEnd) bar->setValue(bar->maximum());
}

void CDecompilerStatus::SetProgress(int value) {
  progressBar_->setValue(value);
}

}  // namespace kw
