// ImageButton: two SVG pictures from the resources, drawn at their own size.
#include "uikit/ImageButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kw {

// The "U" or "D" is already part of name: "IDB_OPENU" gives ":/images/IDB_OPENU.svg".
QString PicturePath(const QString& name) {
  return QStringLiteral(":/images/%1.svg").arg(name);
}

ImageButton::ImageButton(const QString& resourceName, QWidget* parent)
    : QAbstractButton(parent),
      resourceName_(resourceName),
      up_(PicturePath(resourceName + "U")),
      down_(PicturePath(resourceName + "D")) {
  setObjectName(resourceName);
  setAccessibleName(resourceName);
  setFocusPolicy(Qt::StrongFocus);
  // Fixed once, from the up picture loaded above. SetPictures leaves the size alone, so later
  // pictures are scaled into the same rectangle.
  setFixedSize(sizeHint());
}

void ImageButton::SetPictures(const QString& resourceName) {
  resourceName_ = resourceName;
  up_.load(PicturePath(resourceName + "U"));
  down_.load(PicturePath(resourceName + "D"));
  setAccessibleName(resourceName);
  // Loading changes only the renderers; this asks for the repaint that shows the new picture.
  update();
}

QSize ImageButton::sizeHint() const {
  QSize size = up_.isValid() ? up_.defaultSize() : QSize(24, 24);
  // A picture that is missing or has no size still leaves a button of 24 by 24 that can be
  // clicked.
  return size.isEmpty() ? QSize(24, 24) : size;
}

void ImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QSvgRenderer& picture = isDown() ? down_ : up_;
  // Without a valid picture nothing is drawn here, but the focus frame below still is.
  if (picture.isValid()) picture.render(&painter, QRectF(rect()));
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace kw
