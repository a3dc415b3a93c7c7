// The VTF Export page driven through its widgets on the offscreen platform: start from the
// settings, drops, the store, and Extract through the fake vtf2tga.exe.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "support/ScriptedFileDialogs.h"
#include "support/SharedPageObjects.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "textures/VtfBytes.h"
#include "vtfexport/ui/VtfExportPage.h"

namespace kw {
namespace {

namespace k = settings;

struct PageWorld : test::SharedPageObjects {
  std::unique_ptr<VtfExportPage> page;

  VtfExportPage& Start() {
    page = std::make_unique<VtfExportPage>(settings, prompts);
    page->resize(800, 500);
    page->show();
    return *page;
  }
  QLineEdit* Input() const { return page->findChild<QLineEdit*>("vtfInputEdit"); }
  QLineEdit* Output() const { return page->findChild<QLineEdit*>("vtfOutputEdit"); }
  QPoint CentreOf(const QWidget* widget) const {
    return page->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
  }
};

}  // namespace

class VtfExportPageTest : public QObject {
  Q_OBJECT
 private slots:
  void startReadsTheFieldsAndStoreWritesThem();
  void dropOnTheInputProposesTheOutputName();
  void dropOnTheOutputTakesTheFirstFile();
  void extractShowsTheToolOutputAndTheConversionLine();
  void browseAsksTheFileDialogsAndStoresTheChoice();
  void builtInExtractWritesTheFramesOfTheMipLevel();
};

void VtfExportPageTest::startReadsTheFieldsAndStoreWritesThem() {
  PageWorld world;
  world.settings.WriteProfileString(k::kKilnworks, k::kVtfExportFile, "/in/a.vtf");
  world.settings.WriteProfileString(k::kKilnworks, k::kTgaExportFile, "/out/a.png");
  world.Start();
  QCOMPARE(world.Input()->text(), QString("/in/a.vtf"));
  QCOMPARE(world.Output()->text(), QString("/out/a.png"));
  world.Input()->setText("/in/b.vtf");
  world.Output()->setText("/out/b.jpg");
  world.page->StoreSettings();
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kVtfExportFile),
           std::string("/in/b.vtf"));
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kTgaExportFile),
           std::string("/out/b.jpg"));
}

void VtfExportPageTest::dropOnTheInputProposesTheOutputName() {
  PageWorld world;
  world.Start();
  world.page->HandleDrop({"/tex/Brick.vtf", "/tex/other.vtf"}, world.CentreOf(world.Input()));
  QCOMPARE(world.Input()->text(), QString("/tex/Brick.vtf"));
  QCOMPARE(world.Output()->text(), QString("/tex/Brick.tga"));
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kTgaExportFile),
           std::string("/tex/Brick.tga"));
  QVERIFY2(!world.settings.HasText(k::kKilnworks, k::kVtfExportFile),
           "a drop does not store the input");
}

void VtfExportPageTest::dropOnTheOutputTakesTheFirstFile() {
  PageWorld world;
  world.Start();
  world.page->HandleDrop({"/o/x.png", "/o/y.png"}, world.CentreOf(world.Output()));
  QCOMPARE(world.Output()->text(), QString("/o/x.png"));
  QVERIFY(world.Input()->text().isEmpty());
  world.page->HandleDrop({"/o/z.png"}, QPoint(1, world.page->height() - 2));
  QCOMPARE(world.Output()->text(), QString("/o/x.png"));
}

void VtfExportPageTest::extractShowsTheToolOutputAndTheConversionLine() {
  std::string tools = std::getenv("KW_FAKE_TOOLS") ? std::getenv("KW_FAKE_TOOLS") : "";
  if (tools.empty()) QSKIP("KW_FAKE_TOOLS is not set: the fake vtf2tga.exe is needed");
  test::TempDir dir;
  std::string input = dir.Write("wall.vtf", "VTF fake");
  PageWorld world;
  world.settings.WriteProfileString(k::kKilnworks, k::kSdkDirectory, tools);
  world.settings.Set(k::kVtfExporter, 1);
  world.Start();
  QCOMPARE(world.page->findChild<QComboBox*>("vtfExporterCombo")->currentText(),
           QString("SDK vtf2tga"));
  world.Input()->setText(QString::fromStdString(input));
  world.Output()->setText(QString::fromStdString(dir.File("wall.png")));

  QTest::mouseClick(world.page->findChild<QPushButton*>("extractButton"), Qt::LeftButton);
  QVERIFY(test::WaitForJobs(world.page.get()));

  const std::string& text = world.page->outputText();
  QVERIFY2(text.rfind(tools + "/vtf2tga.exe -nopause -i \"" + input + "\"", 0) == 0, text.c_str());
  QVERIFY(text.find("Wrote " + dir.File("wall.tga")) != std::string::npos);
  QVERIFY(text.ends_with("Converting wall.tga from TGA to PNG\r\nExported " + dir.File("wall.png") +
                         "\r\n"));
  QVERIFY(std::filesystem::exists(dir.File("wall.tga")));
  QVERIFY(std::filesystem::exists(dir.File("wall.png")));
  QVERIFY(world.page->findChild<QPlainTextEdit*>("vtfOutputView")
              ->toPlainText()
              .endsWith(QString::fromStdString("Converting wall.tga from TGA to PNG\nExported " +
                                               dir.File("wall.png") + "\n")));
  QVERIFY(world.prompts.prompts.empty());
}

// Both browse buttons go through the file-dialog port: the input as an open dialog, the output as
// a save dialog that asks before overwriting and opens in the documents folder when empty; both
// propose at most 259 characters of their field.
void VtfExportPageTest::browseAsksTheFileDialogsAndStoresTheChoice() {
  PageWorld world;
  world.Start();
  test::ScriptedFileDialogs files;
  world.page->SetFileDialogs(files);
  const QString longName = "/in/" + QString(300, 'a') + ".vtf";
  world.Input()->setText(longName);
  files.answers = {QString("/tex/Wall.vtf")};
  QTest::mouseClick(world.page->findChild<QWidget*>("vtfInputBrowseButton"), Qt::LeftButton);
  QCOMPARE(files.asked.size(), size_t(1));
  QCOMPARE(files.asked[0].save, false);
  QCOMPARE(files.asked[0].request.title, QString("Name of Input File"));
  QCOMPARE(files.asked[0].request.proposed, longName.left(259));
  QCOMPARE(world.Input()->text(), QString("/tex/Wall.vtf"));
  QCOMPARE(world.Output()->text(), QString("/tex/Wall.tga"));
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kVtfExportFile),
           std::string("/tex/Wall.vtf"));

  world.Output()->clear();
  files.answers = {QString("/out/Wall.png")};
  QTest::mouseClick(world.page->findChild<QWidget*>("vtfOutputBrowseButton"), Qt::LeftButton);
  QCOMPARE(files.asked.size(), size_t(2));
  QCOMPARE(files.asked[1].save, true);
  QCOMPARE(files.asked[1].request.title, QString("Name of TGA or VMT Output File"));
  QVERIFY(files.asked[1].request.confirmOverwrite);
  QVERIFY(files.asked[1].request.proposed.isEmpty());
  QCOMPARE(files.asked[1].request.startFolder,
           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  QCOMPARE(world.Output()->text(), QString("/out/Wall.png"));
  QCOMPARE(world.settings.GetProfileString(k::kKilnworks, k::kTgaExportFile),
           std::string("/out/Wall.png"));

  // Cancelled: nothing changes.
  QTest::mouseClick(world.page->findChild<QWidget*>("vtfOutputBrowseButton"), Qt::LeftButton);
  QCOMPARE(files.asked.size(), size_t(3));
  QCOMPARE(world.Output()->text(), QString("/out/Wall.png"));
}

// The built-in exporter is the default: no SDK folder, every frame of the chosen mip level.
void VtfExportPageTest::builtInExtractWritesTheFramesOfTheMipLevel() {
  test::TempDir dir;
  test::VtfFileParts parts;
  parts.width = 2;
  parts.height = 2;
  parts.frames = 2;
  parts.mips = 2;
  parts.images.assign((1 + 4) * 4 * 2, 0x80);
  std::vector<uint8_t> bytes = test::MakeVtf(parts);
  std::string input = dir.Write("fire.vtf", std::string(bytes.begin(), bytes.end()));
  PageWorld world;
  world.Start();
  QCOMPARE(world.page->findChild<QComboBox*>("vtfExporterCombo")->currentText(),
           QString("Built-in"));
  world.Input()->setText(QString::fromStdString(input));
  world.Output()->setText(QString::fromStdString(dir.File("fire.png")));
  world.page->findChild<QSpinBox*>("vtfMipSpin")->setValue(1);
  QTest::mouseClick(world.page->findChild<QPushButton*>("extractButton"), Qt::LeftButton);
  QVERIFY(test::WaitForJobs(world.page.get()));
  const std::string& text = world.page->outputText();
  QVERIFY2(text.find("format: RGBA8888") != std::string::npos, text.c_str());
  QVERIFY2(text.find("Exported 2 images: " + dir.File("fire_f00.png")) != std::string::npos,
           text.c_str());
  QVERIFY(std::filesystem::exists(dir.File("fire_f01.png")));
  QVERIFY(world.prompts.prompts.empty());
  world.page->findChild<QComboBox*>("vtfExporterCombo")->setCurrentIndex(1);
  QCOMPARE(world.settings.Get(k::kVtfExporter), 1);
  QVERIFY(!world.page->findChild<QSpinBox*>("vtfMipSpin")->isEnabled());
}

}  // namespace kw

QTEST_MAIN(kw::VtfExportPageTest)
#include "VtfExportPageTest.moc"
