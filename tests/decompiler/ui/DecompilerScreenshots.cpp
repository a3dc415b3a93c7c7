// Pictures of the Model Decompile tab and of its status window after a decompile, for the docs.
// Not a test: scripts/screenshots.sh runs it under xvfb-run with a picture folder, a
// model to decompile and an output folder; given an SDK folder and a game folder as well, the
// decompile goes on to the round trip through studiomdl and the tab is taken with its verdicts.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/MainWindowPages.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "decompiler/ui/BatchDecompilePanel.h"
#include "decompiler/ui/CDecompilerStatus.h"
#include "decompiler/ui/DecompilePage.h"
#include "support/SaveScreenshot.h"
#include "support/SharedPageObjects.h"

namespace {

using namespace kw;
namespace k = settings;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(
        stderr, "usage: %s PICTURE-FOLDER MODEL.mdl OUTPUT-FOLDER [FOLDER-OR-ARCHIVE | SDK GAME]\n",
        argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  dir.mkpath(".");
  test::SharedPageObjects shared;
  MemorySettingsStore& settings = shared.settings;
  settings.WriteProfileString(k::kKilnworks, k::kGameDirectory,
                              "/games/modder/Steam/steamapps/sourcemods/tallowmere");
  settings.WriteProfileString(k::kHollowcast, k::kLastMdlFile, argv[2]);
  settings.WriteProfileString(k::kHollowcast, k::kOutputDirectory, argv[3]);
  settings.WriteProfileInt(k::kHollowcast, k::kCheckBoxSettings, 1);
  const bool roundTrip = argc >= 6;
  if (roundTrip) {
    settings.WriteProfileString(k::kKilnworks, k::kSdkDirectory, argv[4]);
    settings.WriteProfileString(k::kKilnworks, k::kGameDirectory, argv[5]);
  }
  MainWindow window(shared.context, StandardPages(), "kilnworks");
  auto* page = static_cast<DecompilePage*>(window.Page(kDecompilePage));
  window.findChild<QTabWidget*>("tabs")->setCurrentIndex(kDecompilePage);
  window.show();

  // With a folder or an archive: the page after a batch over it.
  if (argc == 5) {
    auto* panel = page->findChild<BatchDecompilePanel*>();
    panel->findChild<QLineEdit*>("batchSourceEdit")->setText(QString::fromLocal8Bit(argv[4]));
    QObject::connect(panel, &BatchDecompilePanel::JobFinished, [&](bool) {
      QTimer::singleShot(400, [&] {
        test::SaveScreenshot(&window, dir, "model-decompile-batch.png");
        window.done(0);
      });
    });
    QTimer::singleShot(800, [&] { panel->findChild<QPushButton*>("batchStartButton")->click(); });
    window.exec();
    return 0;
  }
  QObject::connect(page, &DecompilePage::JobFinished, [&](bool succeeded) {
    if (!succeeded) std::fprintf(stderr, "the decompile did not succeed\n");
    QTimer::singleShot(400, [&] {
      test::SaveScreenshot(page->StatusWindow(), dir, "model-decompile-status.png");
      page->StatusWindow()->hide();
      if (!roundTrip) {
        window.done(0);
        return;
      }
      QTimer::singleShot(400, [&] {
        test::SaveScreenshot(&window, dir, "model-decompile-roundtrip.png");
        window.done(0);
      });
    });
  });
  QTimer::singleShot(800, [&] {
    test::SaveScreenshot(&window, dir, "model-decompile-tab.png");
    if (roundTrip) page->findChild<QCheckBox*>("roundTripCheck")->setChecked(true);
    page->findChild<QPushButton*>("extractButton")->click();
  });
  window.exec();
  return 0;
}
