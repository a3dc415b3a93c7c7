/*
 * Draws a label's text shortened to the current width, while its size hints keep a long text from
 * widening the layout.
 */
#include "uikit/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace kw {
namespace {

constexpr int kShortWidthInCharacters = 12;

}  // namespace

QSize ElidedLabel::minimumSizeHint() const {
  QSize size = QLabel::minimumSizeHint();
  // Independent of the text, so a layout can always shrink the label this far.
  size.setWidth(fontMetrics().averageCharWidth() * kShortWidthInCharacters);
  return size;
}

QSize ElidedLabel::sizeHint() const {
  QSize size = QLabel::sizeHint();
  size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * 40));
  return size;
}

QString ElidedLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Set at each paint, so the tool tip follows a changed text.
  setToolTip(text());
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), shownText(), foregroundRole());
}

}  // namespace kw
