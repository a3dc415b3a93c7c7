// Pictures of the Material Compile and VTF Export tabs for the docs: the main window on each tab
// with sample values, the environment map window and the VTEX log window. Not a test:
// scripts/screenshots.sh runs it under xvfb-run with an output folder.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/MainWindowPages.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ui/CEnvmapDialog.h"
#include "materials/ui/CVtexStatusDialog.h"
#include "materials/ui/MaterialCompilePage.h"
#include "support/SaveScreenshot.h"
#include "support/SharedPageObjects.h"
#include "tools/FormatToolOutput.h"

namespace {

using namespace kw;
namespace k = settings;

const std::string kGame = "/games/modder/Steam/steamapps/sourcemods/tallowmere";
// Ends in a slash so that a file name can be added as it is, while kGame has none and each use of
// it supplies its own.
const std::string kArt = "/games/modder/art/crate01/";

void FillSampleSettings(SettingsStore& s) {
  s.WriteProfileString(k::kKilnworks, k::kGameDirectory, kGame);
  s.WriteProfileString(k::kKilnworks, k::kMaterialsDir, "props/crates");
  s.WriteProfileString(k::kKilnworks, k::kShader, "VertexLitGeneric");
  s.WriteProfileInt(k::kKilnworks, k::kHasNormal, 1);
  s.WriteProfileString(k::kKilnworks, k::kNormalMap, kArt + "crate01_normal.png");
  s.WriteProfileString(k::kKilnworks, k::kGlowMap, kArt + "crate01_glow.png");
  s.WriteProfileInt(k::kKilnworks, k::kEnvMap, 1);
  s.WriteProfileInt(k::kKilnworks, k::kEnvMapNormalMask, 1);
  s.WriteProfileString(k::kKilnworks, k::kEnvmapContrast, "1");
  s.WriteProfileString(k::kKilnworks, k::kEnvmapSaturation, "0.8 0.8 0.8");
  s.WriteProfileString(k::kKilnworks, k::kEnvmapTint, "0.6");
  s.WriteProfileString(k::kKilnworks, k::kEnvmapSpecularMap, kArt + "crate01_spec.jpg");
  s.WriteProfileString(k::kKilnworks, k::kVtfExportFile,
                       kGame + "/materials/models/props/crates/crate01_diffuse.vtf");
  s.WriteProfileString(k::kKilnworks, k::kTgaExportFile,
                       "/games/modder/Documents/crate01_diffuse.png");
}

// What a compile of the first row shows in the log window (as the job formats it).
std::string SampleVtexLog() {
  std::string out = kGame + "/materialsrc/models/props/crates/";
  std::string log =
      "Converting crate01_normal.png from PNG to TGA\r\n"
      "Replacing Alpha Channel in crate01_normal.png from crate01_spec.jpg\r\n"
      "Converting crate01_diffuse.png from PNG to TGA\r\n";
  // The two map names in this command mix separators on purpose: the folder keeps its backslashes
  // and the file name follows a forward slash, as in models\props\crates/crate01_normal. The TGA
  // paths at the end are quoted file paths with forward slashes throughout.
  std::string command =
      "/games/modder/sdk/bin/vtex.exe -nopause -shader VertexLitGeneric "
      "-vmtparam $bumpmap \"models\\props\\crates/crate01_normal\" -vmtparam "
      "$model 1 -vmtparam $envmap env_cubemap -vmtparam "
      "$normalmapalphaenvmapmask 1 \"" +
      out + "crate01_diffuse.tga\" \"" + out + "crate01_normal.tga\"";
  std::string tool =
      "materialsrc/models/props/crates/crate01_diffuse.tga\r\n"
      "SUCCESS: Vtf file created\r\n"
      "materialsrc/models/props/crates/crate01_normal.tga\r\n"
      "SUCCESS: Vtf file created\r\n";
  return FormatToolOutput(log, command, tool, true);
}

// The base path stops at the dot, so the command only has to add its extension. The line about the
// PNG is added after FormatToolOutput returns, which puts it below the command as a step that
// follows the tool.
std::string SampleVtfOutput() {
  std::string base = "/games/modder/Documents/crate01_diffuse.";
  std::string command = "/games/modder/sdk/bin/vtf2tga.exe -nopause -i \"" + kGame +
                        "/materials/models/props/crates/crate01_diffuse.vtf\" -o \"" + base +
                        "tga\"";
  return FormatToolOutput({}, command, "", false) +
         "Converting crate01_diffuse.tga from TGA to PNG\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  dir.mkpath(".");

  test::SharedPageObjects shared;
  MemorySettingsStore& settings = shared.settings;
  FillSampleSettings(settings);
  MainWindow window(shared.context, StandardPages(), "kilnworks");
  auto* materials = static_cast<MaterialCompilePage*>(window.Page(kMaterialPage));
  auto* tabs = window.findChild<QTabWidget*>("tabs");
  tabs->setCurrentIndex(kMaterialPage);
  window.show();
  // Dropped on the list, as a person would add them.
  QStringList dropped;
  for (const char* name : {"crate01_diffuse.png", "crate01_lid.tga", "crate01_strap.jpg"})
    dropped.append(QString::fromStdString(kArt + name));
  auto* list = materials->findChild<QWidget*>("materialList");

  CVtexStatusDialog log(materials);
  QTimer::singleShot(400, [&] {
    materials->HandleDrop(dropped,
                          materials->mapFromGlobal(list->mapToGlobal(list->rect().center())));
  });
  QTimer::singleShot(800, [&] {
    test::SaveScreenshot(&window, dir, "material-compile-tab.png");
    CEnvmapDialog* envmap = materials->envmapDialog();
    envmap->CentreOver(materials);
    envmap->show();
    log.ShowLog(SampleVtexLog());
    log.ProgressBar()->setValue(100);
    log.show();
    QTimer::singleShot(400, [&, envmap] {
      test::SaveScreenshot(envmap, dir, "material-compile-envmap.png");
      test::SaveScreenshot(&log, dir, "material-compile-vtex-log.png");
      envmap->hide();
      log.hide();
      tabs->setCurrentIndex(kVtfExportPage);
      QString shown = QString::fromStdString(SampleVtfOutput());
      shown.remove('\r');
      window.Page(kVtfExportPage)->findChild<QPlainTextEdit*>("vtfOutputView")->setPlainText(shown);
      QTimer::singleShot(400, [&] {
        test::SaveScreenshot(&window, dir, "vtf-export-tab.png");
        window.done(0);
      });
    });
  });
  window.exec();
  return 0;
}
