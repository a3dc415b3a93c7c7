// A whole model compile from the page through our fake studiomdl.exe: the status window shows
// the command line and every byte of the tool's output, live while it runs, and the page refuses
// a second compile meanwhile.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <filesystem>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ui/CMDLDialog.h"
#include "modelcompile/ui/CStudioMDLStatusDialog.h"
#include "qccompile/ui/PageWidgets.h"
#include "support/TempDir.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/FormatToolOutput.h"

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

  void compile_shows_the_command_line_and_all_output_live_and_refuses_a_second_job() {
    PageWorld world;
    SetUpProject(world, fakeTools);
    const std::string record = temp.File("record.txt");
    qputenv("KW_FAKE_RECORD", QByteArray::fromStdString(record));
    // Output well past the 64 KiB that a fixed buffer would keep.
    qputenv("KW_FAKE_SCRIPT",
            "out:live line\\r\\n;sleep:600;repeat:8000:0123456789 abcdefghi\\r\\n;"
            "out:last line\\r\\n");
    CMDLDialog page(world.context);
    page.resize(900, 720);
    page.show();
    page.SetMaterialDirectory("props");
    auto* compile = Find<QAbstractButton>(&page, "compileButton");

    bool sawLiveLine = false, sawWindow = false, sawButtonEnabled = false;
    QTimer watcher;
    watcher.setInterval(20);
    connect(&watcher, &QTimer::timeout, [&] {
      CStudioMDLStatusDialog* status = page.StatusWindow();
      if (!status) return;
      sawWindow = sawWindow || status->isVisible();
      if (compile->isEnabled()) sawButtonEnabled = true;
      compile->click();  // refused while the tool runs
      if (status->LogText().find("live line") != std::string::npos &&
          status->LogText().find("last line") == std::string::npos)
        sawLiveLine = true;
    });
    watcher.start();
    compile->click();
    watcher.stop();
    qunsetenv("KW_FAKE_SCRIPT");

    QVERIFY(world.prompts.prompts.empty());
    QVERIFY(sawWindow);
    QVERIFY(sawLiveLine);
    QVERIFY(!sawButtonEnabled);
    QVERIFY(compile->isEnabled());
    QCOMPARE(ReadFakeToolRecord(record).size(), size_t(1));

    CStudioMDLStatusDialog* status = page.StatusWindow();
    QVERIFY(status);
    const std::string qc = temp.File("crate.qc");
    const std::string commandLine =
        fakeTools + "/studiomdl.exe -game \"" + game + "\" \"" + qc + "\"";
    const std::string log = status->LogText();
    // Everything the fake printed, in the log window's form: nothing dropped, nothing added.
    std::string printed = "studiomdl.exe (fake) with 3 arguments\r\nCompiling " + qc +
                          "\r\nCompleted \"" + qc + "\"\r\nlive line\r\n";
    for (int i = 0; i < 8000; ++i) printed += "0123456789 abcdefghi\r\n";
    printed += "last line\r\n";
    QCOMPARE(QString::fromStdString(log),
             QString::fromStdString(FormatToolOutput("", commandLine, printed, false)));
    size_t lines = 0;
    for (size_t at = log.find("abcdefghi"); at != std::string::npos;
         at = log.find("abcdefghi", at + 1))
      ++lines;
    QCOMPARE(lines, size_t(8000));
    QVERIFY(log.size() > 65536);
    QCOMPARE(Find<QPlainTextEdit>(status, "statusEdit")->toPlainText(), DisplayLogText(log));
    QVERIFY(std::filesystem::exists(game + "/models/props/crate.mdl"));

    // A second compile uses the same window and replaces its text.
    compile->click();
    QCOMPARE(page.StatusWindow(), status);
    QVERIFY(status->isVisible());
    QCOMPARE(ReadFakeToolRecord(record).size(), size_t(2));
    QCOMPARE(status->LogText().substr(0, commandLine.size() + 2), commandLine + "\r\n");
    QCOMPARE(status->LogText().find("live line"), std::string::npos);
    qunsetenv("KW_FAKE_RECORD");
  }

  void a_missing_studiomdl_is_reported_and_no_window_appears() {
    PageWorld world;
    SetUpProject(world, temp.File("no sdk"));
    CMDLDialog page(world.context);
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
    CMDLDialog page(world.context);
    Type(&page, "modelFileEdit", "");
    Click(&page, "compileButton");
    QCOMPARE(world.prompts.Texts(), (std::vector<std::string>{"No Model file specified"}));
    QVERIFY(!page.StatusWindow());
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::CompilePageTest)
#include "CompilePageTest.moc"
