// JobButton: a page's start button bound to the page's job. A click starts the page's work when
// no job runs and stops the job while one does; meanwhile the button shows Stop, in the same place
// and at the same size. Nothing is queued: a click during a job is the Stop.
#pragma once

#include <QElapsedTimer>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;

namespace kw {

class Job;

// The keys of every page's start button: F7 starts the page's job, Shift+F7 stops it.
inline const QKeySequence kStartKey(Qt::Key_F7);
inline const QKeySequence kStopKey(Qt::SHIFT | Qt::Key_F7);

class JobButton : public QObject {
  Q_OBJECT
 public:
  // start prepares the work and calls job.Start (it may refuse, after a message).
  JobButton(QAbstractButton* button, Job& job, std::function<void()> start);

 private:
  void Clicked();
  void ShowStop(bool stop);

  QAbstractButton* button_;
  Job& job_;
  std::function<void()> start_;
  bool showsStop_ = false;
  QElapsedTimer sinceStart_;
  QString startText_;
  QString startToolTip_;
  QString startPictures_;
};

}  // namespace kw
