#include "uikit/JobStatusWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/JobVerdict.h"
#include "uikit/JobLogView.h"

namespace kw {

JobStatusWindow::JobStatusWindow(const QString& title, QWidget* parent) : QDialog(parent) {
  setWindowTitle(title);
  setModal(false);
  log_ = new JobLogView(this);
  log_->setMinimumSize(640, 300);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("okButton");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::hide);

  auto* bottom = new QHBoxLayout;
  progressLabel_ = new QLabel("Progress:", this);
  progressLabel_->setObjectName("progressLabel");
  bottom->addWidget(progressLabel_);
  bottom->addWidget(progress_, 1);
  bottom->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_, 1);
  layout->addLayout(bottom);
  resize(900, 480);
}

void JobStatusWindow::StartJob(const std::string& firstText) {
  log_->SetLogText(firstText);
  progressLabel_->setText("Progress:");
  progress_->setTextVisible(false);
  progress_->setRange(0, 0);
}

void JobStatusWindow::AppendLog(const std::string& text) {
  log_->AppendLogText(text);
}

void JobStatusWindow::ShowLog(const std::string& text) {
  log_->SetLogText(text);
}

void JobStatusWindow::ShowProgress(int done, int total, const QString& text) {
  if (total <= 0) return;
  progress_->setRange(0, total);
  progress_->setValue(done);
  progress_->setFormat(text);
  progress_->setTextVisible(true);
}

void JobStatusWindow::ShowStep(const QString& text) {
  progressLabel_->setText("Progress: " + text);
}

void JobStatusWindow::FinishJob(const JobVerdict& verdict) {
  log_->AppendVerdict(verdict);
  progress_->setTextVisible(false);
  progress_->setRange(0, 100);
  progress_->setValue(100);
}

void JobStatusWindow::ShowOver(const QWidget* widget) {
  if (widget) {
    QPoint centre = widget->mapToGlobal(widget->rect().center());
    QSize size = frameGeometry().size();
    move(centre - QPoint(size.width() / 2, size.height() / 2));
  }
  show();
  raise();
}

const std::string& JobStatusWindow::LogText() const {
  return log_->LogText();
}

}  // namespace kw
