// Fixed-width tabs: every tab is (client width - 5) / divisor wide.
#include "uikit/FixedWidthTabWidget.h"

#include <QResizeEvent>

namespace kw {

FixedWidthTabBar::FixedWidthTabBar(QWidget* sizeSource, int divisor, QWidget* parent)
    : QTabBar(parent), sizeSource_(sizeSource), divisor_(divisor > 0 ? divisor : 1) {
  setExpanding(false);
  setElideMode(Qt::ElideRight);
}

QSize FixedWidthTabBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  int width = (sizeSource_->contentsRect().width() - 5) / divisor_;
  if (width > 0) size.setWidth(width);
  return size;
}

FixedWidthTabWidget::FixedWidthTabWidget(int divisor, QWidget* parent) : QTabWidget(parent) {
  setTabBar(new FixedWidthTabBar(this, divisor, this));
}

void FixedWidthTabWidget::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  // The tab widths follow the client width; make the bar measure them again.
  tabBar()->setIconSize(tabBar()->iconSize());
  tabBar()->updateGeometry();
}

}  // namespace kw
