// The material compile's progress lines across the real pages of the main window, through our
// fake studiomdl.exe and vtex.exe: shown only by the model compile page that last made its text
// the relay's target (the studiomdl status window or the QC compile page's output box), appended
// to what that text holds, after a running tool's own output; dropped while no page has claimed
// the relay or the page that did is gone; the VTEX log window keeps its own log all the same.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "AppFakes.h"
#include "app/MainWindow.h"
#include "common/SettingsKeys.h"
#include "materials/ui/CVtexStatusDialog.h"
#include "materials/ui/MaterialCompilePage.h"
#include "modelcompile/ui/compilepage/CStudioMDLStatusDialog.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "modelcompile/ui/container/ModelCompileTab.h"
#include "qccompile/ui/QcCompilePage.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/Job.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

namespace k = settings;

// A 2 x 2 uncompressed 24-bit TGA: enough for the image conversion and the fake vtex.
std::string WriteTinyTga(const test::TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int pixel = 0; pixel < 4; ++pixel) out.write("\x40\x80\xc0", 3);
  return path;
}

// The main window with its real pages on the shared objects, set up so that every compile can
// run: the fake tools as the SDK, a model project whose QC needs no other file, a QC file for
// the QC compile page and a material directory.
struct World : test::AppFixture {
  test::TempDir temp;
  std::string game = temp.File("game");
  std::string material;  // the one row of the material list
  std::unique_ptr<MainWindow> window;

  explicit World(const std::string& tools) {
    settings.WriteProfileString(k::kKilnworks, k::kSdkDirectory, tools);
    settings.WriteProfileString(k::kKilnworks, k::kGameDirectory, game);
    settings.WriteProfileString(k::kKilnworks, k::kModelFile, "props/crate.mdl");
    settings.WriteProfileString(k::kKilnworks, k::kReferenceSmd, temp.File("crate.smd"));
    settings.WriteProfileInt(k::kKilnworks, k::kPropType, 0);
    settings.WriteProfileInt(k::kKilnworks, k::kPhySmdCheck, 1);
    settings.WriteProfileString(k::kKilnworks, k::kQcFile,
                                temp.Write("box.qc", "$modelname \"props/box.mdl\"\r\n"));
    settings.WriteProfileString(k::kKilnworks, k::kMaterialsDir, "props");
    std::filesystem::create_directories(game + "/materialsrc/models/props");
    material = WriteTinyTga(temp, "wood.tga");
    settings.WriteProfileString(k::kKilnworks, k::kMaterial0, material);
    window = std::make_unique<MainWindow>(context, StandardPages(), "kilnworks");
  }

  ModelCompileTab* ModelTab() const { return qobject_cast<ModelCompileTab*>(window->Page(0)); }
  MaterialCompilePage* MaterialPage() const {
    return qobject_cast<MaterialCompilePage*>(window->Page(1));
  }
  CStudioMDLStatusDialog* StatusWindow() const { return ModelTab()->modelPage()->StatusWindow(); }
  std::string QcOutput() const { return ModelTab()->qcPage()->OutputText(); }
  std::string VtexLog() const {
    CVtexStatusDialog* log = MaterialPage()->statusDialog();
    return log ? log->LogText() : std::string();
  }

  // Presses a page's Compile button and runs the event loop until its job has ended and every
  // line it sent on has been delivered.
  static bool Compile(QWidget* page) {
    auto* button = page->findChild<QAbstractButton*>("compileButton");
    if (!button) return false;
    button->click();
    const bool ended = test::WaitForJobs(page);
    QCoreApplication::processEvents();
    return ended;
  }
  bool CompileMaterials() const { return Compile(MaterialPage()); }
  bool CompileModel() const { return Compile(ModelTab()->modelPage()); }
  bool CompileQc() const { return Compile(ModelTab()->qcPage()); }

  // What the material compile of the one row sends to the relay, and nothing else.
  std::string ProgressLines() const {
    return "Material Output Dir: props\r\nRunning VTEX on " + material +
           "\r\nVTEX COMPLETED !\r\n\r\n";
  }
};

}  // namespace

class ToolOutputTest : public QObject {
  Q_OBJECT

 private:
  std::string tools;

  // The VTEX log window shows the whole job: the progress lines around the row's own log.
  void CheckVtexLog(const World& world) {
    const std::string log = world.VtexLog();
    QVERIFY2(log.starts_with("Material Output Dir: props\r\nRunning VTEX on "), log.c_str());
    QVERIFY2(log.find("Compiled materials/models/props/wood.vtf\r\nVTEX COMPLETED !\r\n") !=
                 std::string::npos,
             log.c_str());
    QVERIFY2(log.ends_with("\r\n\r\nCompiled 1 material\r\n"), log.c_str());
  }

 private slots:
  void initTestCase() {
    tools = test::FakeToolsDir();
    if (tools.empty() || !std::filesystem::exists(tools + "/studiomdl.exe") ||
        !std::filesystem::exists(tools + "/vtex.exe"))
      QSKIP("KW_FAKE_TOOLS names no folder with our fake studiomdl.exe and vtex.exe");
  }

  void lines_reach_only_the_page_that_claimed_last() {
    World world(tools);
    world.window->show();

    // No page has claimed the relay: the lines are in the VTEX log window only.
    QVERIFY(world.CompileMaterials());
    CheckVtexLog(world);
    QVERIFY(!world.toolOutput.Owner());
    QVERIFY(!world.StatusWindow());
    QCOMPARE(world.QcOutput(), std::string());

    // A model compile makes the status window the target: the lines come after the verdict.
    QVERIFY(world.CompileModel());
    QVERIFY(world.StatusWindow());
    const std::string modelLog = world.StatusWindow()->LogText();
    QVERIFY2(modelLog.ends_with("Compiled models/props/crate.mdl (3 files)\r\n"), modelLog.c_str());
    QVERIFY(world.CompileMaterials());
    QCOMPARE(world.StatusWindow()->LogText(), modelLog + world.ProgressLines());
    QCOMPARE(world.StatusWindow()->findChild<QPlainTextEdit*>("statusEdit")->toPlainText(),
             DisplayLogText(modelLog + world.ProgressLines()));
    QCOMPARE(world.QcOutput(), std::string());
    CheckVtexLog(world);  // replaced by its own job's log, not by the model page's text

    // The QC compile page claims it next: its output box gets the lines, the status window no
    // more.
    const std::string statusBefore = world.StatusWindow()->LogText();
    QVERIFY(world.CompileQc());
    const std::string qcLog = world.QcOutput();
    QVERIFY2(qcLog.ends_with("Compiled models/props/box.mdl (3 files)\r\n"), qcLog.c_str());
    QVERIFY(world.CompileMaterials());
    QCOMPARE(world.QcOutput(), qcLog + world.ProgressLines());
    QCOMPARE(world.ModelTab()->qcPage()->findChild<QPlainTextEdit*>("outputEdit")->toPlainText(),
             DisplayLogText(qcLog + world.ProgressLines()));
    QCOMPARE(world.StatusWindow()->LogText(), statusBefore);

    // A new model compile takes it back and starts its text afresh.
    QVERIFY(world.CompileModel());
    QCOMPARE(world.StatusWindow()->LogText(), modelLog);
    QVERIFY(world.CompileMaterials());
    QCOMPARE(world.StatusWindow()->LogText(), modelLog + world.ProgressLines());
    QCOMPARE(world.QcOutput(), qcLog + world.ProgressLines());
    QVERIFY(world.prompts.prompts.empty());
  }

  // A refused QC generation has made the status window the target, emptied, all the same.
  void a_refused_generation_still_claims_and_empties_the_status_window() {
    World world(tools);
    QVERIFY(world.CompileModel());
    QVERIFY(world.CompileQc());
    world.ModelTab()->modelPage()->findChild<QLineEdit*>("modelFileEdit")->setText("");
    QVERIFY(world.CompileModel());
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"No Model file specified"});
    QCOMPARE(world.StatusWindow()->LogText(), std::string());
    const std::string qcLog = world.QcOutput();
    QVERIFY(world.CompileMaterials());
    QCOMPARE(world.StatusWindow()->LogText(), world.ProgressLines());
    QCOMPARE(world.QcOutput(), qcLog);
  }

  // Lines sent while studiomdl runs wait for its end: they never split its output, and the
  // verdict still ends the compile's log.
  void lines_during_a_model_compile_follow_the_tools_output() {
    World world(tools);
    qputenv("KW_FAKE_SCRIPT", "out:hung\\r\\n;sleep:120000");
    world.ModelTab()->modelPage()->findChild<QAbstractButton*>("compileButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(world.StatusWindow() && world.StatusWindow()->LogText().find(
                                                         "hung\r\n") != std::string::npos,
                             10000);
    qunsetenv("KW_FAKE_SCRIPT");
    QVERIFY(world.CompileMaterials());
    QCOMPARE(world.StatusWindow()->LogText().find("Material Output Dir"), std::string::npos);

    auto* modelJob = world.ModelTab()->modelPage()->findChild<Job*>();
    QVERIFY(modelJob && modelJob->IsRunning());
    modelJob->Stop();
    QVERIFY(test::WaitForJobs(world.ModelTab()->modelPage()));
    const std::string log = world.StatusWindow()->LogText();
    QVERIFY2(
        log.ends_with("hung\r\n" + world.ProgressLines() + "STOPPED: studiomdl was stopped\r\n"),
        log.c_str());
  }

  // A page that is gone is no target: the lines are dropped, and the page that claimed before it
  // gets none either.
  void a_destroyed_page_is_no_target() {
    World world(tools);
    QVERIFY(world.CompileModel());
    const std::string modelLog = world.StatusWindow()->LogText();
    auto page = std::make_unique<QcCompilePage>(world.settings, world.prompts, world.shell,
                                                world.toolOutput);
    QVERIFY(World::Compile(page.get()));
    QCOMPARE(world.toolOutput.Owner(), page.get());
    page.reset();
    QVERIFY(!world.toolOutput.Owner());
    QVERIFY(world.CompileMaterials());
    QCOMPARE(world.StatusWindow()->LogText(), modelLog);
    QCOMPARE(world.QcOutput(), std::string());
    CheckVtexLog(world);
  }
};

}  // namespace kw

QTEST_MAIN(kw::ToolOutputTest)
#include "ToolOutputTest.moc"
