// What the main window needs of a tab page: shown and hidden as tabs change, a drop handler that
// takes files dropped anywhere on the window (the point already mapped into the page), whether a
// job of the page runs and a way to stop it, and a store operation called when the window closes.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace kw {

class TabPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  virtual void HandleDrop(const QStringList& files, const QPoint& pointInPage) {
    Q_UNUSED(files);
    Q_UNUSED(pointInPage);
  }
  // The window's close: the page writes the settings it keeps (a page that stores its own as it
  // runs writes nothing).
  virtual void StoreSettings() {}
  // Whether a job of the page, or of a page inside it, runs: the window asks before it closes.
  // Each page answers for the jobs it owns, wherever they are parented.
  virtual bool JobRunning() const { return false; }
  // Asks every running job of the page to stop; each ends its tool at once.
  virtual void StopJobs() {}
  // The name of the project file the page holds ("pipe.sc"), empty when none.
  virtual QString ProjectName() const { return {}; }

 signals:
  // ProjectName() has changed (the page loaded or saved a project), for the window title.
  void projectNameChanged(const QString& name);
};

}  // namespace kw
