/*
 * Wraps one page, which the scroll area owns from setWidget on, and works out its preferred size
 * from the page's own hints.
 */
#include "uikit/PageScrollArea.h"

namespace kw {

PageScrollArea::PageScrollArea(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  setObjectName(page->objectName() + "Scroll");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(page);
}

QSize PageScrollArea::sizeHint() const {
  const QWidget* page = widget();
  if (!page) return QScrollArea::sizeHint();
  QSize size = page->sizeHint().expandedTo(page->minimumSizeHint());
  // Wrapped text can need more height than the hint says, so it is asked for at the chosen width.
  if (page->hasHeightForWidth())
    size.setHeight(std::max(size.height(), page->heightForWidth(size.width())));
  return size + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize PageScrollArea::minimumSizeHint() const {
  return QSize(240, 160);
}

}  // namespace kw
