/*
 * Paints a fixed 480 by 56 pixel banner in memory and returns it by value. The gradient covers the
 * whole pixmap, so it has to be painted before the title. QPixmap needs a running GUI application.
 */
#include "decompiler/ui/DecompilerBanner.h"

#include <QLinearGradient>
#include <QPainter>

namespace kw {

QPixmap DecompilerBanner() {
  QPixmap banner(480, 56);
  QPainter painter(&banner);
  QLinearGradient gradient(0, 0, banner.width(), 0);
  gradient.setColorAt(0, QColor(48, 56, 72));
  gradient.setColorAt(1, QColor(120, 78, 40));
  painter.fillRect(banner.rect(), gradient);
  painter.setPen(QColor(240, 232, 214));
  QFont font = painter.font();
  font.setPointSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(banner.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   "Model Decompile");
  return banner;
}

}  // namespace kw
