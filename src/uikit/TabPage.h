// What the main window needs of a tab page: shown and hidden as tabs change, a drop handler that
// takes files dropped anywhere on the window (the point already mapped into the page), and a
// store operation called when the window closes.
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
  virtual void StoreSettings() {}
  // The name of the project file the page holds ("pipe.sc"), empty when none.
  virtual QString ProjectName() const { return {}; }

 signals:
  // ProjectName() has changed (the page loaded or saved a project), for the window title.
  void projectNameChanged(const QString& name);
};

}  // namespace kw
