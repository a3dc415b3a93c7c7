// Drawing of the environment map picture.
#include "materials/ui/EnvmapPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace kw {

EnvmapPicture::EnvmapPicture(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
}

void EnvmapPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF ball = QRectF(rect()).adjusted(8, 8, -8, -8);

  // The reflection: sky above the horizon, floor below, bent by the sphere.
  QLinearGradient world(ball.topLeft(), ball.bottomLeft());
  world.setColorAt(0.0, QColor(40, 90, 170));
  world.setColorAt(0.48, QColor(170, 205, 240));
  world.setColorAt(0.52, QColor(120, 95, 60));
  world.setColorAt(1.0, QColor(50, 35, 20));
  QPainterPath sphere;
  sphere.addEllipse(ball);
  painter.fillPath(sphere, world);

  // Shading towards the rim and a highlight, so that it reads as a ball.
  QRadialGradient shade(ball.center(), ball.width() / 2, ball.center() - QPointF(14, 16));
  shade.setColorAt(0.0, QColor(255, 255, 255, 150));
  shade.setColorAt(0.25, QColor(255, 255, 255, 0));
  shade.setColorAt(0.85, QColor(0, 0, 0, 40));
  shade.setColorAt(1.0, QColor(0, 0, 0, 140));
  painter.fillPath(sphere, shade);
  painter.setPen(QPen(QColor(30, 30, 40), 1.2));
  painter.drawEllipse(ball);
}

}  // namespace kw
