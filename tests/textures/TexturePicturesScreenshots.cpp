// Pictures of the texture pictures for the docs: the VTF Export page showing an animated
// texture with alpha (all channels, then the alpha channel), and the Material Compile page's
// list with its rows' pictures and the built-in compiler chosen. Not a test:
// scripts/screenshots.sh runs it under xvfb-run with an output folder and a scratch folder.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageFiles.h"
#include "materials/ui/MaterialCompilePage.h"
#include "support/SaveScreenshot.h"
#include "support/SharedPageObjects.h"
#include "support/WaitForJobs.h"
#include "textures/VtfWriter.h"
#include "vtfexport/ui/TexturePreview.h"
#include "vtfexport/ui/VtfExportPage.h"

namespace {

using namespace kw;

// A ring of colours whose alpha fades out from its middle; each frame turns it a little.
vtf::RgbaImage Ring(uint32_t size, int frame) {
  vtf::RgbaImage image{size, size, {}};
  const double c = (size - 1) / 2.0;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      double dx = x - c, dy = y - c;
      double r = std::sqrt(dx * dx + dy * dy) / c;
      double a = std::atan2(dy, dx) + frame * 0.4;
      auto level = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
      image.pixels.push_back(level(128 + 127 * std::cos(a)));
      image.pixels.push_back(level(128 + 127 * std::cos(a + 2.1)));
      image.pixels.push_back(level(128 + 127 * std::cos(a + 4.2)));
      image.pixels.push_back(level(r > 1 ? 0 : 255 * (1 - std::abs(r - 0.6) / 0.4)));
    }
  }
  return image;
}

bool WaitForPicture(TexturePreview* preview) {
  return QTest::qWaitFor([&] { return !preview->Busy() && !preview->picture().isNull(); }, 5000);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SCRATCH_FOLDER\n", argv[0]);
    return 2;
  }
  QDir out(argv[1]);
  const std::string scratch = argv[2];
  QDir().mkpath(QString::fromStdString(scratch + "/materials/effects"));

  std::vector<vtf::RgbaImage> frames;
  for (int f = 0; f < 8; ++f) frames.push_back(Ring(128, f));
  vtf::VtfWriteSettings settings;
  settings.format = vtf::ImageFormat::DXT5;
  settings.flags = 0x2000;
  std::string vtf = scratch + "/materials/effects/ring.vtf";
  std::vector<uint8_t> bytes = *vtf::WriteVtf(frames, settings);
  std::ofstream(vtf, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  test::SharedPageObjects world;
  world.settings.Set(settings::kVtfExportFile, vtf);
  world.settings.Set(settings::kTgaExportFile, scratch + "/export/ring.png");
  VtfExportPage page(world.settings, world.prompts);
  page.resize(1100, 640);
  page.show();
  auto* preview = page.findChild<TexturePreview*>();
  if (!WaitForPicture(preview)) return 1;
  QDir().mkpath(QString::fromStdString(scratch + "/export"));
  QTest::mouseClick(page.findChild<QPushButton*>("extractButton"), Qt::LeftButton);
  if (!test::WaitForJobs(&page)) return 1;
  page.findChild<QSpinBox*>("previewFrameSpin")->setValue(3);
  QTest::qWait(200);
  test::SaveScreenshot(&page, out, "vtf-export-preview.png");
  page.findChild<QComboBox*>("previewChannelCombo")->setCurrentText("A");
  QTest::qWait(200);
  test::SaveScreenshot(&page, out, "vtf-export-preview-alpha.png");

  world.settings.Set(settings::kGameDirectory, scratch + "/game");
  world.settings.Set(settings::kMaterialsDir, "props");
  world.settings.Set(settings::kMaterialCompiler, 1);
  MaterialCompilePage materials(world.settings, world.prompts, world.toolOutput);
  materials.resize(1100, 640);
  materials.show();
  QStringList rows;
  for (int i = 0; i < 3; ++i) {
    std::string png = scratch + "/art/ring" + std::to_string(i) + ".png";
    QDir().mkpath(QString::fromStdString(scratch + "/art"));
    vtf::RgbaImage ring = Ring(96, i * 3);
    test::WriteImage(png, 96, 96, 32, [&](unsigned x, unsigned y) {
      const uint8_t* p = ring.pixels.data() + (size_t{95 - y} * 96 + x) * 4;
      return test::Uniform(p[0], p[1], p[2], p[3]);
    });
    rows << QString::fromStdString(png);
  }
  rows << QString::fromStdString(vtf);
  auto* list = materials.findChild<QTreeWidget*>("materialList");
  materials.HandleDrop(rows, materials.mapFromGlobal(list->mapToGlobal(list->rect().center())));
  QTest::qWait(500);
  test::SaveScreenshot(&materials, out, "material-compile-thumbnails.png");
  return 0;
}
