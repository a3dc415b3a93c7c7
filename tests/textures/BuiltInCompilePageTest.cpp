// The Material Compile page with "Compiler: Built-in" on the offscreen platform: no SDK folder
// configured, a row compiled into the game's materials folder, the choice stored.
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageFiles.h"
#include "materials/ui/MaterialCompilePage.h"
#include "materials/ui/MaterialThumbnails.h"
#include "support/SharedPageObjects.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "textures/VtfReader.h"

namespace kw {

class BuiltInCompilePageTest : public QObject {
  Q_OBJECT
 private slots:
  void compilesWithoutTheSdk();
};

void BuiltInCompilePageTest::compilesWithoutTheSdk() {
  test::TempDir dir;
  std::string game = dir.File("Game");
  std::filesystem::create_directories(game);
  std::string image = dir.File("crate.png");
  QVERIFY(test::WriteImage(image, 32, 32, 32, [](unsigned x, unsigned y) {
    return test::Uniform(test::Channel(x * 8), test::Channel(y * 8), 60, 128);
  }));
  test::SharedPageObjects world;
  world.settings.Set(settings::kGameDirectory, game);
  world.settings.Set(settings::kMaterialsDir, "props");
  world.settings.Set(settings::kSdkDirectory, "");
  MaterialCompilePage page(world.settings, world.prompts, world.toolOutput);
  page.show();
  auto* compiler = page.findChild<QComboBox*>("compilerCombo");
  QVERIFY(compiler);
  QCOMPARE(compiler->currentText(), QString("SDK vtex"));
  compiler->setCurrentIndex(1);
  QCOMPARE(world.settings.Get(settings::kMaterialCompiler), 1);
  auto* list = page.findChild<QWidget*>("materialList");
  page.HandleDrop({QString::fromStdString(image)},
                  page.mapFromGlobal(list->mapToGlobal(list->rect().center())));
  QTest::mouseClick(page.findChild<QWidget*>("compileButton"), Qt::LeftButton);
  QVERIFY(test::WaitForJobs(&page));
  Result<vtf::VtfTexture> vtf = vtf::ReadVtfFile(game + "/materials/models/props/crate.vtf");
  QVERIFY2(vtf.ok(), vtf.ok() ? "" : vtf.error().c_str());
  QCOMPARE(vtf->info.format, vtf::ImageFormat::DXT5);
  QVERIFY(std::filesystem::exists(game + "/materials/models/props/crate.vmt"));
  // The row's Type column shows the compiled texture's picture.
  auto* thumbnails = page.findChild<MaterialThumbnails*>();
  QVERIFY(thumbnails);
  auto* tree = page.findChild<QTreeWidget*>("materialList");
  QVERIFY(QTest::qWaitFor(
      [&] { return thumbnails->pending() == 0 && !tree->topLevelItem(0)->icon(1).isNull(); },
      5000));
  QVERIFY2(world.prompts.prompts.empty(),
           world.prompts.prompts.empty() ? "" : world.prompts.prompts.front().text.c_str());
}

}  // namespace kw

QTEST_MAIN(kw::BuiltInCompilePageTest)
#include "BuiltInCompilePageTest.moc"
