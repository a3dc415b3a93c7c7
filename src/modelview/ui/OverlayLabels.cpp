#include "modelview/ui/OverlayLabels.h"

#include <QPainter>

namespace kw {

OverlayLabels::OverlayLabels(QWidget* view, std::function<const OrbitCamera&()> camera,
                             std::function<const std::vector<OverlayLabel>&()> labels)
    : QWidget(view), camera_(std::move(camera)), labels_(std::move(labels)) {
  setObjectName("overlayLabels");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void OverlayLabels::paintEvent(QPaintEvent*) {
  const std::vector<OverlayLabel>& labels = labels_();
  if (labels.empty()) return;
  const float aspect = static_cast<float>(width()) / static_cast<float>(std::max(height(), 1));
  const Mat4 viewProjection = camera_().ViewProjection(aspect);
  QPainter painter(this);
  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  painter.setPen(QColor(255, 240, 170));
  for (const OverlayLabel& label : labels) {
    const std::array<float, 4> c = Apply(viewProjection, label.at);
    if (c[3] <= 0.0f) continue;
    const double x = (c[0] / c[3] * 0.5 + 0.5) * width();
    const double y = (0.5 - c[1] / c[3] * 0.5) * height();
    painter.drawText(QPointF(x + 3, y - 3), QString::fromStdString(label.text));
  }
}

}  // namespace kw
