// The Material Compile page driven through its widgets on the offscreen platform: check box
// rules, start from the settings and the store, the list and its drops, the environment map
// window, and the compile through the fake vtex.exe.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "ImageKinds.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageFiles.h"
#include "materials/ui/CEnvmapDialog.h"
#include "materials/ui/CVtexStatusDialog.h"
#include "materials/ui/MaterialCompilePage.h"
#include "support/ScriptedFileDialogs.h"
#include "support/SharedPageObjects.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/Job.h"
#include "uikit/FileDialogs.h"

namespace kw {
namespace {

namespace k = settings;

// Everything a page's constructor needs, with the settings filled before the page starts.
struct PageWorld : test::SharedPageObjects {
  std::unique_ptr<MaterialCompilePage> page;
  // Stands for a model compile page that has claimed the tool output relay.
  QObject relayOwner;
  std::string relayed;

  PageWorld() {
    toolOutput.Claim(relayOwner, [this](std::string_view text) { relayed += text; });
  }

  MaterialCompilePage& Start() {
    page = std::make_unique<MaterialCompilePage>(settings, prompts, toolOutput);
    page->resize(1000, 640);
    page->show();
    return *page;
  }
  template <class T>
  T* Find(const char* name) const {
    T* widget = page->findChild<T*>(name);
    if (!widget) qFatal("no control named %s", name);
    return widget;
  }
  QTreeWidget* List() const { return Find<QTreeWidget>("materialList"); }
  QPoint CentreOf(const QWidget* widget) const {
    return page->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
  }
};

// A check box or radio button takes a click on its indicator, at its left end.
void ClickBox(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

std::string MakeImage(const test::TempDir& dir, const std::string& name) {
  std::string path = dir.File(name);
  test::WriteImage(path, 8, 8, 24, [](unsigned, unsigned) { return test::Uniform(9, 8, 7); });
  return path;
}

}  // namespace

class MaterialCompilePageTest : public QObject {
  Q_OBJECT
 private slots:
  void glowAndTranslucentClearEachOther();
  void checkBoxesEnableTheirFields();
  void envMapBoxGatesTheSettingsWindowAndKeepsItsValues();
  void startReadsTheSettingsAndSkipsMissingMaterials();
  void storeWritesEveryKeyFromTheControls();
  void listDropSkipsPathsAlreadyListedInAnyCase();
  void addPicksSeveralFilesAndOffersEveryConvertedKind();
  void dropOnTheMapFieldsFillsThemWithTheFirstFile();
  void dropOnTheSpecularFieldOfTheEnvmapWindow();
  void clearButtons();
  void directoryChangesAreAnnounced();
  void emptyListStoresTheSettingsAndLogsTheDirectoryLine();
  void threeRowsRunThreeJobsInOrder();
  void fileFiltersShowTheDescriptionsAsWritten_data();
  void fileFiltersShowTheDescriptionsAsWritten();
};

void MaterialCompilePageTest::glowAndTranslucentClearEachOther() {
  PageWorld world;
  world.settings.WriteProfileInt(k::kKilnworks, k::kTransparency, 1);
  world.Start();
  auto* glow = world.Find<QCheckBox>("hasGlowMapCheck");
  auto* translucent = world.Find<QCheckBox>("translucentCheck");
  auto* glowField = world.Find<QLineEdit>("glowMapEdit");
  QVERIFY(translucent->isChecked());

  ClickBox(glow);
  QVERIFY(glow->isChecked());
  QVERIFY(!translucent->isChecked());
  QVERIFY(glowField->isEnabled());

  ClickBox(translucent);
  QVERIFY(translucent->isChecked());
  QVERIFY(!glow->isChecked());
  QVERIFY2(glowField->isEnabled(), "the glow field keeps its enabled state");

  // Clearing translucent touches nothing else.
  ClickBox(glow);
  ClickBox(glow);
  QVERIFY(!glow->isChecked());
  QVERIFY(!glowField->isEnabled());
}

void MaterialCompilePageTest::checkBoxesEnableTheirFields() {
  PageWorld world;
  world.Start();
  auto* normal = world.Find<QCheckBox>("hasNormalMapCheck");
  auto* normalField = world.Find<QLineEdit>("normalMapEdit");
  QVERIFY(!normalField->isEnabled());
  ClickBox(normal);
  QVERIFY(normalField->isEnabled());
  ClickBox(normal);
  QVERIFY(!normalField->isEnabled());
}

void MaterialCompilePageTest::envMapBoxGatesTheSettingsWindowAndKeepsItsValues() {
  PageWorld world;
  world.settings.WriteProfileInt(k::kKilnworks, k::kEnvMap, 1);
  world.settings.WriteProfileString(k::kKilnworks, k::kEnvmapContrast, "1 0.5 0.5");
  world.Start();
  auto* box = world.Find<QCheckBox>("envMapCheck");
  auto* button = world.Find<QPushButton>("envMapSettingsButton");
  CEnvmapDialog* envmap = world.page->envmapDialog();
  QVERIFY(button->isEnabled());
  QVERIFY(!envmap->isVisible());

  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(envmap->isVisible());
  auto* tint = envmap->findChild<QLineEdit*>("envmapTintEdit");
  tint->setText("2");
  QTest::keyClick(envmap, Qt::Key_Escape);
  QVERIFY(!envmap->isVisible());

  ClickBox(box);
  QVERIFY(!button->isEnabled());
  QCOMPARE(envmap->Values().contrast, std::string("1 0.5 0.5"));
  QCOMPARE(envmap->Values().tint, std::string("2"));
}

void MaterialCompilePageTest::startReadsTheSettingsAndSkipsMissingMaterials() {
  test::TempDir dir;
  std::string first = MakeImage(dir, "first.png");
  std::string third = MakeImage(dir, "third.tga");
  PageWorld world;
  auto& s = world.settings;
  s.WriteProfileString(k::kKilnworks, k::kMaterialsDir, "props");
  s.WriteProfileInt(k::kKilnworks, k::kModelPath, 0);
  s.WriteProfileInt(k::kKilnworks, k::kHasNormal, 1);
  s.WriteProfileString(k::kKilnworks, k::kNormalMap, "n.tga");
  s.WriteProfileString(k::kKilnworks, k::kShader, "MyShader");
  s.WriteProfileString(k::kKilnworks, k::kMaterial0, first);
  s.WriteProfileString(k::kKilnworks, k::kMaterial1, dir.File("gone.png"));
  s.WriteProfileString(k::kKilnworks, k::kMaterial2, third);
  s.WriteProfileInt(k::kKilnworks, k::kEnvMapBaseMask, 1);
  s.WriteProfileString(k::kKilnworks, k::kEnvmapSpecularMap, "shine.png");
  world.Start();

  QCOMPARE(world.Find<QLineEdit>("materialsDirEdit")->text(), QString("props"));
  QVERIFY(world.Find<QRadioButton>("mapPrefixRadio")->isChecked());
  QVERIFY(!world.page->CurrentValues().modelsPrefix);
  QVERIFY(world.Find<QLineEdit>("normalMapEdit")->isEnabled());
  QCOMPARE(world.Find<QLineEdit>("normalMapEdit")->text(), QString("n.tga"));
  QCOMPARE(world.Find<QComboBox>("shaderCombo")->currentText(), QString("MyShader"));
  QCOMPARE(world.page->materialRows(),
           QStringList({QString::fromStdString(first), QString::fromStdString(third)}));
  QVERIFY(!world.List()->topLevelItem(0)->text(1).isEmpty());  // the type name
  // The size as the desktop writes it for people: "12.34 KB", never "KiB".
  const QString size = world.List()->topLevelItem(0)->text(2);
  QVERIFY2(size.endsWith(" KB") || size.endsWith(" bytes"), qPrintable(size));
  QVERIFY(!world.Find<QPushButton>("envMapSettingsButton")->isEnabled());
  QVERIFY(world.page->envmapDialog()->Values().diffuseAlphaMask);
  QCOMPARE(world.page->envmapDialog()->Values().specularMap, std::string("shine.png"));
  // The defaults: the models prefix and the VertexLitGeneric shader.
  PageWorld fresh;
  fresh.Start();
  QVERIFY(fresh.Find<QRadioButton>("modelsPrefixRadio")->isChecked());
  QCOMPARE(fresh.Find<QComboBox>("shaderCombo")->currentText(), QString("VertexLitGeneric"));
}

void MaterialCompilePageTest::storeWritesEveryKeyFromTheControls() {
  PageWorld world;
  world.settings.WriteProfileString(k::kKilnworks, k::kMaterial3, "old row");
  world.Start();
  world.Find<QLineEdit>("materialsDirEdit")->setText("walls");
  ClickBox(world.Find<QRadioButton>("mapPrefixRadio"));
  ClickBox(world.Find<QCheckBox>("hasGlowMapCheck"));
  ClickBox(world.Find<QCheckBox>("selfIllumTextureCheck"));
  world.Find<QLineEdit>("glowMapEdit")->setText("g.png");
  world.Find<QComboBox>("shaderCombo")->setCurrentText("UnlitGeneric");
  ClickBox(world.Find<QCheckBox>("envMapCheck"));
  world.page->envmapDialog()->findChild<QCheckBox*>("selfIllumAlphaMaskCheck")->setChecked(true);
  world.page->envmapDialog()->findChild<QLineEdit*>("envmapSaturationEdit")->setText(".5");
  world.page->AddMaterialFile("/a/one.tga");

  world.page->StoreSettings();

  const auto& s = world.settings;
  QCOMPARE(s.GetProfileString(k::kKilnworks, k::kMaterialsDir), std::string("walls"));
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kModelPath, 9), 0);
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kSelfIllum, 9), 1);
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kSelfIllumBaseAlpha, 9), 1);
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kTransparency, 9), 0);
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kHasNormal, 9), 0);
  QCOMPARE(s.GetProfileString(k::kKilnworks, k::kGlowMap), std::string("g.png"));
  QCOMPARE(s.GetProfileString(k::kKilnworks, k::kShader), std::string("UnlitGeneric"));
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kEnvMap, 9), 1);
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kEnvMapIllumMask, 9), 1);
  QCOMPARE(s.GetProfileInt(k::kKilnworks, k::kEnvMapBaseMask, 9), 0);
  QCOMPARE(s.GetProfileString(k::kKilnworks, k::kEnvmapSaturation), std::string(".5"));
  QCOMPARE(s.GetProfileString(k::kKilnworks, k::kMaterial0), std::string("/a/one.tga"));
  QCOMPARE(s.GetProfileString(k::kKilnworks, k::kMaterial3, "unset"), std::string());
}

void MaterialCompilePageTest::listDropSkipsPathsAlreadyListedInAnyCase() {
  test::TempDir dir;
  PageWorld world;
  world.Start();
  QString listed = QString::fromStdString(MakeImage(dir, "Wood.png"));
  world.page->AddMaterialFile(listed);
  QString upper = QString::fromStdString(dir.File("WOOD.PNG"));
  QStringList drop = {QString::fromStdString(MakeImage(dir, "a.png")), upper,
                      QString::fromStdString(MakeImage(dir, "b.jpg"))};

  world.page->HandleDrop(drop, world.CentreOf(world.List()));

  QCOMPARE(world.page->materialRows(), QStringList({listed, drop[0], drop[2]}));
  QVERIFY(world.Find<QLineEdit>("normalMapEdit")->text().isEmpty());
}

// Add takes several files in one go, and the filter it opens with shows every kind of image the
// conversion tests prove (PNG and JPEG were hidden behind a second filter), and TGA lists.
void MaterialCompilePageTest::addPicksSeveralFilesAndOffersEveryConvertedKind() {
  test::TempDir dir;
  PageWorld world;
  world.Start();
  test::ScriptedFileDialogs dialogs;
  world.page->SetFileDialogs(dialogs);
  const QStringList picked = {QString::fromStdString(MakeImage(dir, "a.png")),
                              QString::fromStdString(MakeImage(dir, "b.jpg")),
                              QString::fromStdString(MakeImage(dir, "c.bmp"))};
  dialogs.answers = {picked.join('\n')};
  world.Find<QPushButton>("addButton")->click();
  QCOMPARE(world.page->materialRows(), picked);
  QCOMPARE(dialogs.asked.size(), size_t(1));
  QVERIFY(dialogs.asked[0].several);

  const QStringList filters = QtNameFilters(dialogs.asked[0].request.filter);
  const QString first = filters.front();
  const QStringList patterns =
      first.mid(first.lastIndexOf('(') + 1).chopped(1).split(' ', Qt::SkipEmptyParts);
  QStringList names = {"list.lst", "upper.PNG", "photo.jpeg"};
  for (const test::ImageKind& kind : test::ImageKinds()) names << kind.file;
  for (const QString& name : names)
    QVERIFY2(QDir::match(patterns, name), qPrintable(name + " in " + first));
  QVERIFY2(!first.contains(','), qPrintable(first));  // no "(*.tga,*lst) (*.tga *.lst)"
  for (const QString& filter : filters) QVERIFY2(filter.count('(') == 1, qPrintable(filter));

  dialogs.answers = {std::nullopt};
  world.Find<QPushButton>("addButton")->click();
  QCOMPARE(world.page->materialRows(), picked);
}

void MaterialCompilePageTest::dropOnTheMapFieldsFillsThemWithTheFirstFile() {
  PageWorld world;
  world.Start();
  auto* normal = world.Find<QLineEdit>("normalMapEdit");
  auto* glow = world.Find<QLineEdit>("glowMapEdit");
  QVERIFY(!normal->isEnabled());  // the enabled state does not matter

  world.page->HandleDrop({"/x/n.png", "/x/other.png"}, world.CentreOf(normal));
  world.page->HandleDrop({"/x/g.png"}, world.CentreOf(glow));

  QCOMPARE(normal->text(), QString("/x/n.png"));
  QCOMPARE(glow->text(), QString("/x/g.png"));
  QCOMPARE(world.List()->topLevelItemCount(), 0);
}

void MaterialCompilePageTest::dropOnTheSpecularFieldOfTheEnvmapWindow() {
  PageWorld world;
  world.settings.WriteProfileInt(k::kKilnworks, k::kEnvMap, 1);
  world.Start();
  CEnvmapDialog* envmap = world.page->envmapDialog();
  auto* specular = envmap->findChild<QLineEdit*>("specularMapEdit");
  QTest::mouseClick(world.Find<QPushButton>("envMapSettingsButton"), Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowExposed(envmap));
  QPoint onSpecular = world.CentreOf(specular);
  QPoint elsewhereInWindow =
      world.page->mapFromGlobal(envmap->mapToGlobal(QPoint(2, envmap->height() - 3)));

  envmap->hide();  // a hidden window still takes the drop at its place
  world.page->HandleDrop({"/x/elsewhere.png"}, elsewhereInWindow);
  QVERIFY(specular->text().isEmpty());
  world.page->HandleDrop({"/x/shine.png", "/x/more.png"}, onSpecular);
  QCOMPARE(specular->text(), QString("/x/shine.png"));

  // The field's edges count, the far ones included; a point beyond them misses.
  auto pagePoint = [&](int x, int y) {
    return world.page->mapFromGlobal(specular->mapToGlobal(QPoint(x, y)));
  };
  const QSize size = specular->size();
  world.page->HandleDrop({"/x/corner.png"}, pagePoint(size.width(), size.height()));
  QCOMPARE(specular->text(), QString("/x/corner.png"));
  world.page->HandleDrop({"/x/outside.png"}, pagePoint(size.width() + 1, size.height() / 2));
  QCOMPARE(specular->text(), QString("/x/corner.png"));
}

void MaterialCompilePageTest::clearButtons() {
  PageWorld world;
  world.Start();
  for (const char* path : {"/a/1.tga", "/a/2.tga", "/a/3.tga"}) world.page->AddMaterialFile(path);

  QTest::mouseClick(world.Find<QPushButton>("clearButton"), Qt::LeftButton);
  QCOMPARE(world.prompts.prompts.size(), size_t(1));
  QCOMPARE(world.prompts.prompts[0].text, std::string("No items were selected!"));
  QCOMPARE(world.prompts.prompts[0].title, std::string("Warning"));
  QCOMPARE(world.List()->topLevelItemCount(), 3);

  world.List()->topLevelItem(0)->setSelected(true);
  world.List()->topLevelItem(2)->setSelected(true);
  QTest::mouseClick(world.Find<QPushButton>("clearButton"), Qt::LeftButton);
  QCOMPARE(world.page->materialRows(), QStringList({"/a/2.tga"}));

  QTest::mouseClick(world.Find<QPushButton>("clearAllButton"), Qt::LeftButton);
  QCOMPARE(world.List()->topLevelItemCount(), 0);
}

void MaterialCompilePageTest::directoryChangesAreAnnounced() {
  PageWorld world;
  world.Start();
  QSignalSpy spy(world.page.get(), &MaterialCompilePage::materialDirectoryChanged);
  auto* field = world.Find<QLineEdit>("materialsDirEdit");
  field->setFocus();
  QTest::keyClicks(field, "ab");
  QCOMPARE(spy.count(), 2);
  QCOMPARE(spy.last().at(0).toString(), QString("ab"));
  QCOMPARE(world.page->materialDirectory(), QString("ab"));
}

void MaterialCompilePageTest::emptyListStoresTheSettingsAndLogsTheDirectoryLine() {
  PageWorld world;
  world.Start();
  // The progress lines go to the job's own log, whether or not a window shows it.
  std::string sinkText;
  QObject::connect(world.page->findChild<Job*>(), &Job::Output,
                   [&sinkText](const std::string& text) { sinkText += text; });
  world.Find<QLineEdit>("materialsDirEdit")->setText("props");
  world.Find<QComboBox>("shaderCombo")->setCurrentText("UnlitGeneric");

  QTest::mouseClick(world.Find<QWidget>("compileButton"), Qt::LeftButton);
  QVERIFY(test::WaitForJobs(world.page.get()));
  QCoreApplication::processEvents();

  QCOMPARE(sinkText, std::string("Material Output Dir: props\r\n\r\n"));
  QCOMPARE(world.relayed, sinkText);
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kShader), std::string("UnlitGeneric"));
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kMaterialsDir), std::string("props"));
  QVERIFY(world.prompts.prompts.empty());
  QVERIFY(world.page->statusDialog() == nullptr);
}

void MaterialCompilePageTest::threeRowsRunThreeJobsInOrder() {
  std::string tools = test::FakeToolsDir();
  if (tools.empty()) QSKIP("KW_FAKE_TOOLS is not set: the fake vtex.exe is needed");
  test::TempDir dir;
  std::string game = dir.File("Game");
  std::filesystem::create_directories(game + "/materialsrc/models/props");
  std::string record = dir.File("vtex.record");
  qputenv("KW_FAKE_RECORD", QByteArray::fromStdString(record));
  PageWorld world;
  world.settings.WriteProfileString(k::kKilnworks, k::kSdkDirectory, tools);
  world.settings.WriteProfileString(k::kKilnworks, k::kGameDirectory, game);
  world.settings.WriteProfileString(k::kKilnworks, k::kMaterialsDir, "props");
  world.Start();
  // The progress lines go to the job's own log, whether or not a window shows it.
  std::string sinkText;
  // Connected after the page: the bar has taken each text when this sees it.
  QStringList figures;
  QObject::connect(
      world.page->findChild<Job*>(), &Job::Output,
      [&sinkText, &figures, &world](const std::string& text) {
        sinkText += text;
        QProgressBar* bar = world.page->statusDialog()->ProgressBar();
        if (bar->isTextVisible() && (figures.isEmpty() || figures.back() != bar->text()))
          figures << bar->format() + "@" + QString::number(bar->value()) + "/" +
                         QString::number(bar->maximum());
      });
  QStringList rows;
  for (const char* name : {"one.png", "two.png", "three.png"})
    rows.append(QString::fromStdString(MakeImage(dir, name)));
  world.page->HandleDrop(rows, world.CentreOf(world.List()));

  QTest::mouseClick(world.Find<QWidget>("compileButton"), Qt::LeftButton);
  QVERIFY(test::WaitForJobs(world.page.get()));
  QCoreApplication::processEvents();
  qunsetenv("KW_FAKE_RECORD");

  std::vector<test::FakeToolRun> runs = test::ReadFakeToolRecord(record);
  QCOMPARE(runs.size(), size_t(3));
  std::string out = game + "/materialsrc/models/props/";
  QCOMPARE(runs[0].args.back(), out + "one.tga");
  QCOMPARE(runs[1].args.back(), out + "two.tga");
  QCOMPARE(runs[2].args.back(), out + "three.tga");
  QVERIFY(world.page->statusDialog() != nullptr);
  QVERIFY(world.page->statusDialog()->isVisible());
  // The window keeps every row's log with its verdict, and ends with the job's verdict.
  const std::string& log = world.page->statusDialog()->LogText();
  for (const char* name : {"one", "two", "three"})
    QVERIFY2(log.find(std::string("Compiled materials/models/props/") + name + ".vtf\r\n") !=
                 std::string::npos,
             log.c_str());
  QVERIFY2(log.ends_with("\r\nCompiled 3 materials\r\n"), log.c_str());
  // The bar gave the row under way, k of n, not a busy bar that knows nothing.
  // (Output comes in batches, so a row may pass unseen; those seen come in order, the last one.)
  figures.removeDuplicates();
  const QStringList expected{"row 1 of 3@0/3", "row 2 of 3@1/3", "row 3 of 3@2/3"};
  QVERIFY(!figures.isEmpty());
  QCOMPARE(figures.back(), expected.back());
  for (qsizetype i = 1; i < figures.size(); ++i)
    QVERIFY2(expected.indexOf(figures[i - 1]) >= 0 &&
                 expected.indexOf(figures[i - 1]) < expected.indexOf(figures[i]),
             qPrintable(figures.join(", ")));
  // The job's log holds each row between its progress lines, and the window shows all of it.
  const size_t lastRow = sinkText.find("Running VTEX on " + rows[2].toStdString() + "\r\n");
  QVERIFY2(lastRow != std::string::npos, sinkText.c_str());
  QVERIFY(sinkText.find("VTEX COMPLETED !\r\n", lastRow) != std::string::npos);
  QVERIFY(log.find(sinkText.substr(0, lastRow)) != std::string::npos);
  // The tool output relay gets the progress lines alone, none of the rows' logs.
  std::string progress = "Material Output Dir: props\r\n";
  for (const QString& row : rows)
    progress += "Running VTEX on " + row.toStdString() + "\r\nVTEX COMPLETED !\r\n";
  QCOMPARE(world.relayed, progress + "\r\n");
  QVERIFY(std::filesystem::exists(game + "/materials/models/props/three.vtf"));
}

// The filters of the material, environment map and VTF export dialogs: every description reads
// exactly as written; the patterns Qt matches follow where the description lacks them.
void MaterialCompilePageTest::fileFiltersShowTheDescriptionsAsWritten_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("expected");
  const QString supported = "All Supported Files (*.tga *.jpg *.gif *.bmp *.png *.dds)";
  QTest::newRow("maps")
      << QString("TGA Files (*.tga)|*.tga|All Supported Files|*.tga;*.jpg;*.gif;*.bmp;*.png;*.dds|")
      << QStringList{"TGA Files (*.tga)", supported};
  QTest::newRow("materials") << QString(
                                    "TGA/LST Files (*.tga,*lst)|*.tga;*.lst|All Supported "
                                    "Files|*.tga;*.jpg;*.gif;*.bmp;*.png;*.dds|")
                             << QStringList{"TGA/LST Files (*.tga,*lst) (*.tga *.lst)", supported};
  QTest::newRow("vtf input") << QString("VTF Files (*.vtf)|*.vtf|")
                             << QStringList{"VTF Files (*.vtf)"};
  QTest::newRow("vtf output")
      << QString(
             "TGA/VMT Files (*.tga,*.vmt)|*.tga;*.vmt|All Files "
             "(*.tga,*.jpg,*.gif,*.bmp,*.vmt,*.png,*.dds)|*.tga;*.jpg;*.gif;*.bmp;*.png;*.dds;*."
             "vmt|")
      << QStringList{"TGA/VMT Files (*.tga,*.vmt) (*.tga *.vmt)",
                     "All Files (*.tga,*.jpg,*.gif,*.bmp,*.vmt,*.png,*.dds) (*.tga *.jpg *.gif "
                     "*.bmp *.png *.dds *.vmt)"};
}

void MaterialCompilePageTest::fileFiltersShowTheDescriptionsAsWritten() {
  QFETCH(QString, filter);
  QFETCH(QStringList, expected);
  QCOMPARE(QtNameFilters(filter), expected);
}

}  // namespace kw

QTEST_MAIN(kw::MaterialCompilePageTest)
#include "MaterialCompilePageTest.moc"
