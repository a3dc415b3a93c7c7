/*
 * Supplies the page's pictures, preferring an embedded resource and falling back to something that
 * needs none. Both public functions ask FindResource for a path and treat an empty result as the
 * signal to fall back: the button takes a standard icon from the application's style, the banner
 * is painted. Both need the QApplication to exist first.
 */
#include "decompiler/ui/DecompilerImages.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace kw {
namespace {

// The first of the resource names that exists, or an empty string.
QString FindResource(const QString& name) {
  for (const QString& candidate :
       {":/bitmaps/" + name + ".png", ":/bitmaps/" + name + ".bmp", ":/" + name + ".png"})
    if (QFile::exists(candidate)) return candidate;
  return QString();
}

}  // namespace

QPushButton* MakeImageButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setToolTip(caption == "IDB_OPEN" ? "Browse" : "Choose folder");
  QString up = FindResource(caption + "U");
  if (!up.isEmpty()) {
    QPixmap upImage(up);
    QIcon icon(upImage);
    QString down = FindResource(caption + "D");
    if (!down.isEmpty()) icon.addPixmap(QPixmap(down), QIcon::Active, QIcon::On);
    button->setIcon(icon);
    button->setIconSize(upImage.size());
    // The button is fixed 6 pixels larger than its picture each way, so a 24 x 24 picture gives a
    // 30 x 30 button.
    button->setFixedSize(upImage.size() + QSize(6, 6));
    button->setFlat(true);
  } else {
    // Any caption other than "IDB_OPEN" gets the folder icon here, matching the tooltip choice
    // above.
    QStyle::StandardPixmap standard =
        caption == "IDB_OPEN" ? QStyle::SP_DialogOpenButton : QStyle::SP_DirOpenIcon;
    button->setIcon(QApplication::style()->standardIcon(standard));
  }
  return button;
}

QPixmap DecompilerBanner() {
  QString resource = FindResource("IDB_DECOMPILE_BANNER");
  if (!resource.isEmpty()) return QPixmap(resource);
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
