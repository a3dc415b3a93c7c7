// A tab widget whose tabs all have one width: the widget's client width minus 5, divided by a
// fixed count (4 for the main window; the model compile container uses 4 for its two tabs too).
#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace kw {

class FixedWidthTabBar : public QTabBar {
  Q_OBJECT
 public:
  FixedWidthTabBar(QWidget* sizeSource, int divisor, QWidget* parent = nullptr);

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

 private:
  QWidget* sizeSource_;
  int divisor_;
};

class FixedWidthTabWidget : public QTabWidget {
  Q_OBJECT
 public:
  explicit FixedWidthTabWidget(int divisor, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace kw
