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

QString PictureToolTip(const QString& resourceName) {
  static const struct {
    const char* resource;
    const char* tip;
  } tips[] = {
      {"IDB_OPEN", "Browse for a file"},
      {"IDB_SAVEF", "Choose the file to write"},
      {"IDB_HELP", "Help"},
      {"IDB_COMPILE", "Compile"},
      {"IDB_STOP", "Stop"},
      {"IDB_EDITQC", "Open the QC file in its editor"},
      {"IDB_OPTIONS", "Model options"},
      {"IDB_LOAD", "Load a project (.sc)"},
      {"IDB_SAVE", "Save the project (.sc)"},
      {"IDB_EDIT", "Reference SMD info"},
      {"IDB_VIEW", "View the model"},
  };
  for (const auto& entry : tips)
    if (resourceName == QLatin1String(entry.resource)) return QString::fromLatin1(entry.tip);
  return {};
}

ImageButton::ImageButton(const QString& resourceName, QWidget* parent)
    : QAbstractButton(parent),
      resourceName_(resourceName),
      up_(PicturePath(resourceName + "U")),
      down_(PicturePath(resourceName + "D")) {
  setObjectName(resourceName);
  setAccessibleName(resourceName);
  setFocusPolicy(Qt::StrongFocus);
  // A picture says nothing to a screen reader or to a person who does not know it yet.
  setToolTip(PictureToolTip(resourceName));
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
