// A whole model compile from the page through our fake studiomdl.exe: the status window shows
// the command line and every byte of the tool's output, live while it runs, then the verdict;
// meanwhile Compile is the job's Stop, and no second compile is started.
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QtTest>
#include <filesystem>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ui/compilepage/CStudioMDLStatusDialog.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "support/ProcessWatch.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/FormatToolOutput.h"
#include "uikit/ImageButton.h"
#include "uikit/PageWidgets.h"

namespace kw::test {

class CompilePageTest : public QObject {
  Q_OBJECT

 private:
  // A prop_static whose collision model is its reference, so the QC needs no other file.
  void SetUpProject(PageWorld& world, const std::string& sdk) {
    namespace k = settings;
    world.settings.WriteProfileString(k::kKilnworks, k::kSdkDirectory, sdk);
    world.settings.WriteProfileString(k::kKilnworks, k::kGameDirectory, game);
    world.settings.WriteProfileString(k::kKilnworks, k::kModelFile, "props/crate.mdl");
    world.settings.WriteProfileString(k::kKilnworks, k::kReferenceSmd, temp.File("crate.smd"));
    world.settings.WriteProfileInt(k::kKilnworks, k::kPropType, 0);
    world.settings.WriteProfileInt(k::kKilnworks, k::kPhySmdCheck, 1);
  }

  TempDir temp;
  std::string game = temp.File("game dir");
  std::string fakeTools;

 private slots:
  void initTestCase() {
    fakeTools = qEnvironmentVariable("KW_FAKE_TOOLS").toStdString();
    if (fakeTools.empty() || !std::filesystem::exists(fakeTools + "/studiomdl.exe"))
      QSKIP("KW_FAKE_TOOLS names no folder with our fake studiomdl.exe");
  }

  void compile_shows_the_command_line_and_all_output_live_then_the_verdict() {
    PageWorld world;
    SetUpProject(world, fakeTools);
    const std::string record = temp.File("record.txt");
    qputenv("KW_FAKE_RECORD", QByteArray::fromStdString(record));
    // Output well past the 64 KiB that a fixed buffer would keep.
    qputenv("KW_FAKE_SCRIPT",
            "out:live line\\r\\n;sleep:600;repeat:8000:0123456789 abcdefghi\\r\\n;"
            "out:last line\\r\\n");
    CompileModelPage page(world.modelContext);
    page.resize(900, 720);
    page.show();
    page.SetMaterialDirectory("props");
    auto* compile = Find<ImageButton>(&page, "compileButton");

    compile->click();
    CStudioMDLStatusDialog* status = page.StatusWindow();
    QVERIFY(status);
    QVERIFY(status->isVisible());
    // While the tool runs the page stays live: the window shows what has come so far, and the
    // button is the job's Stop.
    QCOMPARE(compile->resourceName(), QString("IDB_STOP"));
    QTRY_VERIFY_WITH_TIMEOUT(status->LogText().find("live line") != std::string::npos, 10000);
    QCOMPARE(status->LogText().find("last line"), std::string::npos);
    QVERIFY(WaitForJobs(&page));
    qunsetenv("KW_FAKE_SCRIPT");  // the tool is started on the job's thread: only now
    QCOMPARE(compile->resourceName(), QString("IDB_COMPILE"));

    QVERIFY(world.prompts.prompts.empty());
    QCOMPARE(ReadFakeToolRecord(record).size(), size_t(1));
    const std::string qc = temp.File("crate.qc");
    const std::string commandLine =
        fakeTools + "/studiomdl.exe -game \"" + game + "\" \"" + qc + "\"";
    const std::string log = status->LogText();
    // Everything the fake printed, in the log window's form: nothing dropped; then the verdict.
    std::string printed = "studiomdl.exe (fake) with 3 arguments\r\nCompiling " + qc +
                          "\r\nCompleted \"" + qc + "\"\r\nlive line\r\n";
    for (int i = 0; i < 8000; ++i) printed += "0123456789 abcdefghi\r\n";
    printed += "last line\r\n";
    QCOMPARE(QString::fromStdString(log),
             QString::fromStdString(FormatToolOutput("", commandLine, printed, false) +
                                    "Compiled models/props/crate.mdl (3 files)\r\n"));
    QVERIFY(log.size() > 65536);
    QCOMPARE(Find<QPlainTextEdit>(status, "statusEdit")->toPlainText(), DisplayLogText(log));
    QVERIFY(std::filesystem::exists(game + "/models/props/crate.mdl"));

    // A second compile uses the same window and replaces its text.
    compile->click();
    QVERIFY(WaitForJobs(&page));
    QCOMPARE(page.StatusWindow(), status);
    QVERIFY(status->isVisible());
    QCOMPARE(ReadFakeToolRecord(record).size(), size_t(2));
    QCOMPARE(status->LogText().substr(0, commandLine.size() + 2), commandLine + "\r\n");
    QCOMPARE(status->LogText().find("live line"), std::string::npos);
    qunsetenv("KW_FAKE_RECORD");
  }

  // A click while the tool runs is the Stop: it ends the tool and everything it started, and no
  // second compile runs afterwards.
  void a_click_during_the_compile_stops_it_and_starts_nothing() {
    PageWorld world;
    SetUpProject(world, fakeTools);
    const std::string pids = temp.File("pids.txt");
    qputenv("KW_FAKE_PIDS", QByteArray::fromStdString(pids));
    qputenv("KW_FAKE_SCRIPT", "spawn:120000;out:hung\\r\\n;sleep:120000");
    CompileModelPage page(world.modelContext);
    page.show();
    page.SetMaterialDirectory("props");
    auto* compile = Find<ImageButton>(&page, "compileButton");
    compile->click();
    QTRY_VERIFY2_WITH_TIMEOUT(page.StatusWindow()->LogText().find("hung") != std::string::npos,
                              page.StatusWindow()->LogText().c_str(), 10000);
    // Past a double click's interval, so the click is not taken for the start's second half.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    compile->click();
    QVERIFY(WaitForJobs(&page));
    qunsetenv("KW_FAKE_SCRIPT");
    qunsetenv("KW_FAKE_PIDS");
    const std::string log = page.StatusWindow()->LogText();
    QVERIFY2(log.ends_with("STOPPED: studiomdl was stopped\r\n"), log.c_str());
    QCOMPARE(FakeToolPids(pids, "tool").size(), size_t(1));
    for (int64_t pid : FakeToolPids(pids)) QVERIFY(!ProcessAlive(pid));
    QCOMPARE(compile->resourceName(), QString("IDB_COMPILE"));
  }

  void a_missing_studiomdl_is_reported_and_no_window_appears() {
    PageWorld world;
    SetUpProject(world, temp.File("no sdk"));
    CompileModelPage page(world.modelContext);
    page.SetMaterialDirectory("props");
    Click(&page, "compileButton");
    QCOMPARE(world.prompts.prompts.size(), size_t(1));
    QCOMPARE(world.prompts.prompts[0].title, std::string("STUDIOMDL ERROR"));
    QCOMPARE(world.prompts.prompts[0].text,
             "Command " + temp.File("no sdk") +
                 "/studiomdl.exe not found.\r\nPlease set correct HL2 SDK path using configure "
                 "button");
    QVERIFY(!page.StatusWindow());
    QVERIFY(std::filesystem::exists(temp.File("crate.qc")));
  }

  void a_refused_qc_runs_nothing() {
    PageWorld world;
    SetUpProject(world, fakeTools);
    CompileModelPage page(world.modelContext);
    Type(&page, "modelFileEdit", "");
    Click(&page, "compileButton");
    QCOMPARE(world.prompts.Texts(), (std::vector<std::string>{"No Model file specified"}));
    QVERIFY(!page.StatusWindow());
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::CompilePageTest)
#include "CompilePageTest.moc"
