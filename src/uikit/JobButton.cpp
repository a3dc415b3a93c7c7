#include "uikit/JobButton.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QShortcut>
#include <QStyleHints>

#include "tools/Job.h"
#include "uikit/ImageButton.h"

namespace kw {

JobButton::JobButton(QAbstractButton* button, Job& job, std::function<void()> start)
    : QObject(button), button_(button), job_(job), start_(std::move(start)) {
  connect(button_, &QAbstractButton::clicked, this, &JobButton::Clicked);
  connect(&job_, &Job::Finished, this, [this] { ShowStop(false); });
  // The keys work while the button is shown (the page's tab is the current one): one starts, the
  // other stops, so that neither does the other's work by a second press.
  auto* startKey = new QShortcut(kStartKey, button_);
  connect(startKey, &QShortcut::activated, this, [this] {
    if (!job_.IsRunning() && button_->isEnabled()) Clicked();
  });
  auto* stopKey = new QShortcut(kStopKey, button_);
  connect(stopKey, &QShortcut::activated, this, [this] {
    if (job_.IsRunning()) job_.Stop();
  });
  if (!button_->toolTip().isEmpty())
    button_->setToolTip(button_->toolTip() + "  " + kStartKey.toString(QKeySequence::NativeText));
}

void JobButton::Clicked() {
  if (job_.IsRunning()) {
    // The second click of a double click on Start is not taken for a Stop.
    if (!sinceStart_.isValid() ||
        sinceStart_.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval())
      job_.Stop();
    return;
  }
  start_();
  if (job_.IsRunning()) {
    sinceStart_.start();
    ShowStop(true);
  }
}

void JobButton::ShowStop(bool stop) {
  if (stop == showsStop_) return;
  showsStop_ = stop;
  if (auto* image = qobject_cast<ImageButton*>(button_)) {
    if (stop) startPictures_ = image->resourceName();
    image->SetPictures(stop ? QStringLiteral("IDB_STOP") : startPictures_);
  } else {
    if (stop) {
      startText_ = button_->text();
      // The same size whatever the caption: the button does not move or jump.
      button_->setFixedSize(button_->size());
    }
    button_->setText(stop ? QStringLiteral("Stop") : startText_);
  }
  if (stop) startToolTip_ = button_->toolTip();
  button_->setToolTip(stop ? "Stop  " + kStopKey.toString(QKeySequence::NativeText)
                           : startToolTip_);
}

}  // namespace kw
