// The Model Decompile page driven through its widgets on the offscreen platform: settings at
// start, drops, browsing, Extract with the live status window, and one job at a time.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "decompiler/ui/CDecompilerStatus.h"
#include "decompiler/ui/DecompilePage.h"
#include "modelview/ui/ModelCompareWindow.h"
#include "support/ScriptedFileDialogs.h"
#include "support/SharedPageObjects.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

namespace k = settings;

struct PageWorld : test::SharedPageObjects {
  std::unique_ptr<DecompilePage> page;

  DecompilePage& Start() {
    page = std::make_unique<DecompilePage>(settings, prompts);
    page->resize(640, 420);
    page->show();
    return *page;
  }
  template <class T>
  T* Find(const char* name) const {
    return page->findChild<T*>(name);
  }
  QLineEdit* ModelEdit() const { return Find<QLineEdit>("modelFileEdit"); }
  QLineEdit* OutputEdit() const { return Find<QLineEdit>("outputDirectoryEdit"); }
  QPushButton* Extract() const { return Find<QPushButton>("extractButton"); }
  QPoint CentreOf(const QWidget* w) const {
    return page->mapFromGlobal(w->mapToGlobal(w->rect().center()));
  }
};

test::ModelDescription SmallModel() {
  test::ModelDescription d;
  d.textures = {{"skin"}};
  test::MdlMesh mesh;
  mesh.vertices = {test::MakeVertex({0, 0, 0}), test::MakeVertex({1, 0, 0}),
                   test::MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  d.bodyParts = {test::MdlBodyPart{.models = {test::MdlModel{.name = "body", .meshes = {mesh}}}}};
  return d;
}

}  // namespace

class DecompilePageTest : public QObject {
  Q_OBJECT
 private slots:
  void startReadsTheSettings_data();
  void startReadsTheSettings();
  void startDefaultsToTheDocumentsFolder();
  void dropOnTheModelFieldTakesTheFirstFile();
  void browsingStoresTheChoiceAndCancelExplains();
  void extractRunsOneJobAndShowsItsLog();
  void extractWithoutAModelShowsTheMessage();
  void theOutputFolderIsCheckedAndMadeBeforeTheJob_data();
  void theOutputFolderIsCheckedAndMadeBeforeTheJob();
  void compareOptionShowsEachModelsVerdict_data();
  void compareOptionShowsEachModelsVerdict();
  void compareOptionWithoutStudiomdlStartsNothing();
  void compareRowShowsBothModelsAndKeepsTheRebuiltOne();
};

void DecompilePageTest::startReadsTheSettings_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<bool>("noWeights");
  QTest::addColumn<bool>("keepRotations");
  QTest::addColumn<bool>("exactFrames");
  QTest::newRow("default 1") << 1 << false << false << false;
  QTest::newRow("2") << 2 << true << false << false;
  QTest::newRow("4") << 4 << false << true << false;
  QTest::newRow("6") << 6 << true << true << false;
  QTest::newRow("8") << 8 << false << false << true;
  QTest::newRow("other bits") << 17 << false << false << false;
}

void DecompilePageTest::startReadsTheSettings() {
  QFETCH(int, stored);
  QFETCH(bool, noWeights);
  QFETCH(bool, keepRotations);
  QFETCH(bool, exactFrames);
  PageWorld world;
  world.settings.WriteProfileInt(k::kHollowcast, k::kCheckBoxSettings, stored);
  world.settings.WriteProfileString(k::kHollowcast, k::kLastMdlFile, "/models/gun.mdl");
  world.settings.WriteProfileString(k::kHollowcast, k::kOutputDirectory, "/out/gun");
  world.Start();
  QCOMPARE(world.Find<QCheckBox>("noWeightsCheck")->isChecked(), noWeights);
  QCOMPARE(world.Find<QCheckBox>("keepRotationsCheck")->isChecked(), keepRotations);
  QCOMPARE(world.Find<QCheckBox>("exactFramesCheck")->isChecked(), exactFrames);
  QCOMPARE(world.ModelEdit()->text(), QString("/models/gun.mdl"));
  QCOMPARE(world.OutputEdit()->text(), QString("/out/gun"));
  QVERIFY(world.Find<QLabel>("statusLabel")->text().isEmpty());
  QVERIFY(!world.page->StatusWindow()->isVisible());
}

void DecompilePageTest::startDefaultsToTheDocumentsFolder() {
  PageWorld world;
  world.Start();
  QCOMPARE(world.OutputEdit()->text(),
           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  QVERIFY(world.ModelEdit()->text().isEmpty());
  QVERIFY(!world.Find<QCheckBox>("noWeightsCheck")->isChecked());
}

void DecompilePageTest::dropOnTheModelFieldTakesTheFirstFile() {
  PageWorld world;
  world.Start();
  world.page->HandleDrop({"/a/first.mdl", "/a/second.mdl"}, world.CentreOf(world.ModelEdit()));
  QCOMPARE(world.ModelEdit()->text(), QString("/a/first.mdl"));
  QCOMPARE(world.settings.GetProfileString(k::kHollowcast, k::kLastMdlFile),
           std::string("/a/first.mdl"));
  world.page->HandleDrop({"/b/other.mdl"}, world.CentreOf(world.OutputEdit()));
  QCOMPARE(world.ModelEdit()->text(), QString("/a/first.mdl"));
  QVERIFY(world.OutputEdit()->text() != QString("/b/other.mdl"));
}

void DecompilePageTest::browsingStoresTheChoiceAndCancelExplains() {
  PageWorld world;
  world.settings.WriteProfileString(k::kHollowcast, k::kOutputDirectory, "");
  world.Start();
  QString answer = "/chosen/model.mdl";
  test::ScriptedFileDialogs files;
  files.answers = {answer, std::nullopt, std::nullopt};
  world.page->SetFileDialogs(files);
  world.Find<QAbstractButton>("browseModelButton")->click();
  QCOMPARE(files.asked.size(), size_t(1));
  QCOMPARE(files.asked[0].request.title, QString("Name of MDL File"));
  QCOMPARE(QtNameFilters(files.asked[0].request.filter), QStringList{"MDL Files (*.mdl)"});
  QVERIFY(!files.asked[0].save);
  QCOMPARE(world.ModelEdit()->text(), answer);
  QCOMPARE(world.settings.GetProfileString(k::kHollowcast, k::kLastMdlFile), answer.toStdString());

  // Cancel: no message while a model is named; one once the field is empty.
  world.Find<QAbstractButton>("browseModelButton")->click();
  QCOMPARE(files.asked[1].request.proposed, answer);  // refreshed from "LastMDLFile"
  QVERIFY(world.prompts.prompts.empty());
  world.settings.WriteProfileString(k::kHollowcast, k::kLastMdlFile, "");
  world.Find<QAbstractButton>("browseModelButton")->click();
  QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"No MDL File Selected!"});

  std::string askedFolderTitle;
  world.page->SetFolderPicker([&](const std::string&, const std::string& title, std::string& r) {
    askedFolderTitle = title;
    r = "/picked/out";
    return true;
  });
  world.Find<QAbstractButton>("browseOutputButton")->click();
  QCOMPARE(askedFolderTitle, std::string("Name of Output Directory"));
  QCOMPARE(world.OutputEdit()->text(), QString("/picked/out"));
  QCOMPARE(world.settings.GetProfileString(k::kHollowcast, k::kOutputDirectory),
           std::string("/picked/out"));
  world.OutputEdit()->clear();
  world.page->SetFolderPicker(
      [](const std::string&, const std::string&, std::string&) { return false; });
  world.Find<QAbstractButton>("browseOutputButton")->click();
  QCOMPARE(world.prompts.Texts().back(), std::string("No Output Folder Selected!"));
}

void DecompilePageTest::extractRunsOneJobAndShowsItsLog() {
  test::TempDir dir;
  std::string mdl = test::WriteModel(SmallModel(), dir.File("in"), "gun");
  std::filesystem::create_directories(dir.File("out"));
  PageWorld world;
  world.Start();
  world.ModelEdit()->setText(QString::fromStdString(mdl));
  world.OutputEdit()->setText(QString::fromStdString(dir.File("out")));
  world.Find<QCheckBox>("noWeightsCheck")->setChecked(true);
  QSignalSpy finished(world.page.get(), &DecompilePage::JobFinished);

  world.Extract()->click();
  QVERIFY(world.page->JobRunning());
  QCOMPARE(world.Extract()->text(), QString("Stop"));  // while the job runs, Extract is its Stop
  QVERIFY(world.page->StatusWindow()->isVisible());
  QCOMPARE(world.page->StatusWindow()->windowTitle(), QString("Decompiler Dialog"));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toBool(), true);
  QCOMPARE(world.Extract()->text(), QString("Extract"));
  QVERIFY(!world.page->JobRunning());

  QString log = QString::fromStdString(world.page->StatusWindow()->LogText());
  QVERIFY2(log.startsWith(QString::fromStdString("Loaded model " + mdl + "\r\n")), qPrintable(log));
  // Each model into a folder of its own under the output folder, so that a second one decompiled
  // there never replaces the first one's QC.
  QVERIFY(log.endsWith(QString::fromStdString("\r\nCompleted Dumping Model!\r\nDecompiled " + mdl +
                                              " into " + dir.File("out/gun") + "\r\n")));
  QVERIFY(std::filesystem::exists(dir.File("out/gun/hollowcast.qc")));
  // The label beside the bar counts the files written, one for each "Creating" line.
  const qsizetype created = log.count("\r\nCreating ") + (log.startsWith("Creating ") ? 1 : 0);
  QVERIFY(created > 1);
  QCOMPARE(world.page->StatusWindow()->findChild<QLabel*>("progressLabel")->text(),
           QString("Progress: %1 files written").arg(created));
  QCOMPARE(world.settings.GetProfileInt(k::kHollowcast, k::kCheckBoxSettings, 1), 2);
  QVERIFY(world.prompts.prompts.empty());
}

void DecompilePageTest::extractWithoutAModelShowsTheMessage() {
  PageWorld world;
  world.Start();
  world.ModelEdit()->clear();
  QSignalSpy finished(world.page.get(), &DecompilePage::JobFinished);
  world.Extract()->click();
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.at(0).at(0).toBool(), false);
  QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"Unable to load model"});
  QCOMPARE(world.prompts.prompts[0].title, std::string("Error"));
  QVERIFY2(world.page->StatusWindow()->LogText().rfind("FAILED: ", 0) == 0,
           world.page->StatusWindow()->LogText().c_str());
}

// An empty output folder is refused with its message; a relative one is taken from the home
// folder (and shown so); a missing one is made with its parents; one that cannot be made is
// refused with a message naming it. Nothing is written into the folder Kilnworks started in.
void DecompilePageTest::theOutputFolderIsCheckedAndMadeBeforeTheJob_data() {
  QTest::addColumn<QString>("typed");    // "{home}" and "{temp}" stand for the scratch folders
  QTest::addColumn<QString>("used");     // the folder the job writes into, or "" for none
  QTest::addColumn<QString>("message");  // the one message shown, or ""
  QTest::newRow("empty") << ""
                         << ""
                         << "No Output Folder Selected!";
  QTest::newRow("blanks") << "   "
                          << ""
                          << "No Output Folder Selected!";
  QTest::newRow("relative") << "decompiled/gun"
                            << "{home}/decompiled/gun"
                            << "";
  QTest::newRow("missing with its parents") << "{temp}/a/b/c"
                                            << "{temp}/a/b/c"
                                            << "";
  QTest::newRow("a file in the way") << "{temp}/file/out"
                                     << ""
                                     << "Unable to create the output folder \"{temp}/file/out\"";
}

void DecompilePageTest::theOutputFolderIsCheckedAndMadeBeforeTheJob() {
  QFETCH(QString, typed);
  QFETCH(QString, used);
  QFETCH(QString, message);
  test::TempDir dir;
  const QString home = QString::fromStdString(dir.File("home"));
  const QString temp = QString::fromStdString(dir.File("temp"));
  std::filesystem::create_directories(dir.File("home"));
  std::filesystem::create_directories(dir.File("temp"));
  dir.Write("temp/file", "in the way");
  auto expand = [&](QString text) { return text.replace("{home}", home).replace("{temp}", temp); };
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.toUtf8());
  std::string mdl = test::WriteModel(SmallModel(), dir.File("in"), "gun");
  PageWorld world;
  world.Start();
  world.ModelEdit()->setText(QString::fromStdString(mdl));
  world.OutputEdit()->setText(expand(typed));
  world.Extract()->click();
  QVERIFY(test::WaitForJobs(world.page.get()));
  qputenv("HOME", oldHome);

  if (message.isEmpty()) {
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{});
  } else {
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{expand(message).toStdString()});
  }
  if (used.isEmpty()) {
    QVERIFY(!world.page->StatusWindow()->isVisible());
  } else {
    QCOMPARE(world.OutputEdit()->text(), expand(used));
    QVERIFY(std::filesystem::exists(expand(used).toStdString() + "/gun/hollowcast.qc"));
  }
}

// The compare option runs the round trip after the decompile, with the studiomdl of the
// settings, and shows the model's verdict in the page's table (the fake studiomdl refuses the QC
// or writes placeholder files, which are no model).
void DecompilePageTest::compareOptionShowsEachModelsVerdict_data() {
  QTest::addColumn<QString>("script");   // KW_FAKE_SCRIPT for the fake studiomdl
  QTest::addColumn<QString>("verdict");  // how the verdict begins
  QTest::newRow("refused") << "out:ERROR: bad command }\\r\\n;exit:1"
                           << "the compiler refused the QC: studiomdl exited with 1";
  QTest::newRow("no model written") << ""
                                    << "not compared: ";
}

void DecompilePageTest::compareOptionShowsEachModelsVerdict() {
  const std::string sdk = test::FakeToolsDir();
  if (sdk.empty()) QSKIP("KW_FAKE_TOOLS is not set: run through ctest");
  QFETCH(QString, script);
  QFETCH(QString, verdict);
  qputenv("KW_FAKE_SCRIPT", script.toUtf8());
  test::TempDir dir;
  std::string mdl = test::WriteModel(SmallModel(), dir.File("in"), "gun");
  std::filesystem::create_directories(dir.File("out"));
  dir.Write("game/gameinfo.txt", "\"GameInfo\"\n{\n}\n");
  PageWorld world;
  world.settings.Set(k::kSdkDirectory, sdk);
  world.settings.Set(k::kGameDirectory, dir.File("game"));
  world.Start();
  auto* check = world.Find<QCheckBox>("roundTripCheck");
  QVERIFY(check);
  QCOMPARE(check->text(),
           QString("Compile the result with studiomdl and compare it with the original"));
  auto* table = world.Find<QTableWidget>("roundTripTable");
  QVERIFY(table && table->isHidden());
  world.ModelEdit()->setText(QString::fromStdString(mdl));
  world.OutputEdit()->setText(QString::fromStdString(dir.File("out")));
  check->setChecked(true);
  QSignalSpy finished(world.page.get(), &DecompilePage::JobFinished);
  world.Extract()->click();
  QVERIFY(finished.wait(20000));
  qunsetenv("KW_FAKE_SCRIPT");
  QCOMPARE(finished.at(0).at(0).toBool(), false);  // the model did not come back
  QVERIFY(std::filesystem::exists(dir.File("out/gun/hollowcast.qc")));  // the decompile itself
  QTRY_COMPARE(table->rowCount(), 1);
  QVERIFY(table->isVisible());
  QCOMPARE(table->item(0, 0)->text(), QString::fromStdString(mdl));
  QVERIFY2(table->item(0, 1)->text().startsWith(verdict), qPrintable(table->item(0, 1)->text()));
}

void DecompilePageTest::compareOptionWithoutStudiomdlStartsNothing() {
  test::TempDir dir;
  std::string mdl = test::WriteModel(SmallModel(), dir.File("in"), "gun");
  PageWorld world;
  world.settings.Set(k::kSdkDirectory, dir.File("no sdk"));
  world.Start();
  world.ModelEdit()->setText(QString::fromStdString(mdl));
  world.OutputEdit()->setText(QString::fromStdString(dir.File("out")));
  world.Find<QCheckBox>("roundTripCheck")->setChecked(true);
  world.Extract()->click();
  QVERIFY(!world.page->JobRunning());
  QCOMPARE(world.prompts.prompts.size(), size_t{1});
  QVERIFY(!std::filesystem::exists(dir.File("out/hollowcast.qc")));
}

// A verdict row opens the original beside the model the compiler gave back (here the fake
// studiomdl's copy of a model with one vertex moved), the moved body part highlighted; the
// rebuilt model stays on disk while its window is open, even after the next round trip.
void DecompilePageTest::compareRowShowsBothModelsAndKeepsTheRebuiltOne() {
  const std::string sdk = test::FakeToolsDir();
  if (sdk.empty()) QSKIP("KW_FAKE_TOOLS is not set: run through ctest");
  test::TempDir dir;
  const std::string mdl = test::WriteModel(SmallModel(), dir.File("in"), "gun");
  test::ModelDescription moved = SmallModel();
  moved.bodyParts[0].models[0].meshes[0].vertices[1] = test::MakeVertex({3, 0, 0});
  const std::string given = test::WriteModel(moved, dir.File("given"), "gun");
  qputenv("KW_FAKE_COMPILED_MODEL", given.c_str());
  std::filesystem::create_directories(dir.File("out"));
  dir.Write("game/gameinfo.txt", "\"GameInfo\"\n{\n}\n");
  PageWorld world;
  world.settings.Set(k::kSdkDirectory, sdk);
  world.settings.Set(k::kGameDirectory, dir.File("game"));
  world.Start();
  world.ModelEdit()->setText(QString::fromStdString(mdl));
  world.OutputEdit()->setText(QString::fromStdString(dir.File("out")));
  world.Find<QCheckBox>("roundTripCheck")->setChecked(true);
  auto* table = world.Find<QTableWidget>("roundTripTable");
  auto* button = world.Find<QPushButton>("compareViewButton");
  QVERIFY(table && button);
  QSignalSpy finished(world.page.get(), &DecompilePage::JobFinished);
  auto roundTrip = [&] {
    const qsizetype before = finished.size();
    world.Extract()->click();
    return finished.wait(20000) && finished.size() == before + 1;
  };
  QVERIFY(roundTrip());
  QTRY_COMPARE(table->rowCount(), 1);
  QVERIFY2(table->item(0, 1)->text().startsWith("differs"), qPrintable(table->item(0, 1)->text()));
  QVERIFY(!button->isEnabled());  // nothing chosen yet
  table->selectRow(0);
  QVERIFY(button->isEnabled());
  button->click();
  auto* window = world.page->findChild<ModelCompareWindow*>();
  QVERIFY(window);
  QVERIFY(window->Scene(0) && window->Scene(1));
  QCOMPARE(window->Scene(0)->Model().MdlPath(), mdl);
  const std::string rebuilt = window->Scene(1)->Model().MdlPath();
  QVERIFY(rebuilt != mdl && std::filesystem::exists(rebuilt));
  auto* label = window->findChild<QLabel*>("highlightLabel");
  QVERIFY(label && label->text().contains("Body parts that differ (amber): body"));

  // Hidden, not closed: the offscreen platform cannot flush a shown OpenGL widget once the
  // event loop runs again, and a hidden window still holds its models.
  window->hide();
  QVERIFY(roundTrip());  // a new scratch folder; the open window keeps the old one
  QTRY_COMPARE(table->rowCount(), 2);
  QVERIFY(std::filesystem::exists(rebuilt));
  table->selectRow(0);
  QVERIFY(!button->isEnabled());  // the older row let go of its rebuilt model
  delete window;
  QVERIFY(!std::filesystem::exists(rebuilt));
  table->selectRow(1);
  QVERIFY(button->isEnabled());
  qunsetenv("KW_FAKE_COMPILED_MODEL");
}

}  // namespace kw

QTEST_MAIN(kw::DecompilePageTest)
#include "DecompilePageTest.moc"
