// The screenshot tour: timers step through the tabs once the window is on the screen.
#include "app/ScreenshotTour.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/MainWindow.h"

namespace kw {
namespace {

constexpr int kSettleMs = 600;

// Lower case with hyphens for spaces: "Model Compile" becomes "model-compile".
QString Slug(const QString& text) {
  QString slug = text.toLower();
  slug.replace(' ', '-');
  return slug;
}

// The pixels come from the screen, so the window must already be shown and painted. A failed
// picture is only reported, and the tour goes on.
void Save(QWidget* window, const QString& path) {
  QPixmap shot = window->screen()->grabWindow(window->winId());
  if (shot.isNull() || !shot.save(path))
    std::fprintf(stderr, "kilnworks: could not save %s\n", qPrintable(path));
  else
    std::printf("%s\n", qPrintable(path));
}

void ShootAbout(MainWindow* window, const QDir& dir) {
  auto* about = window->findChild<QPushButton*>("aboutButton");
  QTimer::singleShot(kSettleMs, window, [window, dir] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "CAboutDialog" && top->isVisible()) {
        Save(top, dir.filePath("about.png"));
        static_cast<QDialog*>(top)->accept();
      }
    QTimer::singleShot(kSettleMs / 2, window, [window] { window->reject(); });
  });
  about->click();  // modal: returns when the timer above has closed the box
}

void ShootTab(MainWindow* window, QDir dir, int index) {
  auto* tabs = window->findChild<QTabWidget*>("tabs");
  if (index >= tabs->count()) {
    ShootAbout(window, dir);
    return;
  }
  tabs->setCurrentIndex(index);
  QTimer::singleShot(kSettleMs, window, [window, dir, index, tabs] {
    Save(window, dir.filePath(QString("%1-%2.png").arg(index).arg(Slug(tabs->tabText(index)))));
    ShootTab(window, dir, index + 1);
  });
}

}  // namespace

bool StartScreenshotTourIfAsked(MainWindow& window) {
  QByteArray target = qgetenv("KILNWORKS_SCREENSHOT_DIR");
  if (target.isEmpty()) return false;
  QDir dir(QString::fromLocal8Bit(target));
  dir.mkpath(".");
  MainWindow* shown = &window;
  QTimer::singleShot(kSettleMs * 2, shown, [shown, dir] { ShootTab(shown, dir, 0); });
  return true;
}

}  // namespace kw
