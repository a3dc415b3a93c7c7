// The "Compile w/Existing QC" page: its setting, drops, browse, the editor and a compile through
// our fake studiomdl.exe.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest>
#include <filesystem>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "qccompile/ui/QcCompilePage.h"
#include "support/TempDir.h"
#include "support/WaitForJobs.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/FormatToolOutput.h"
#include "uikit/PageWidgets.h"

namespace kw::test {

class QcCompilePageTest : public QObject {
  Q_OBJECT

 private:
  // Gives the widget's centre in page coordinates, which is what the tests hand to HandleDrop. The
  // value means something only once the page has been laid out.
  static QPoint CentreOf(QWidget* page, const char* name) {
    auto* widget = Find<QWidget>(page, name);
    return widget->mapTo(page, widget->rect().center());
  }

 private slots:
  void path_comes_from_the_setting_and_is_stored_on_close() {
    PageWorld world;
    world.settings.WriteProfileString(settings::kKilnworks, settings::kQcFile, "/q/start.qc");
    QcCompilePage page(world.settings, world.prompts, world.shell, world.toolOutput);
    QCOMPARE(Find<QLineEdit>(&page, "qcFileEdit")->text(), QString("/q/start.qc"));
    Type(&page, "qcFileEdit", "/q/typed.qc");
    page.StoreSettings();
    QCOMPARE(world.settings.GetProfileString(settings::kKilnworks, settings::kQcFile),
             std::string("/q/typed.qc"));
  }

  void only_a_drop_on_the_path_field_counts() {
    PageWorld world;
    QcCompilePage page(world.settings, world.prompts, world.shell, world.toolOutput);
    page.resize(800, 600);
    page.show();
    QCoreApplication::processEvents();
    page.HandleDrop({"/q/a.qc"}, CentreOf(&page, "outputEdit"));
    QCOMPARE(Find<QLineEdit>(&page, "qcFileEdit")->text(), QString());
    page.HandleDrop({"/q/b.qc", "/q/c.qc"}, CentreOf(&page, "qcFileEdit"));
    QCOMPARE(Find<QLineEdit>(&page, "qcFileEdit")->text(), QString("/q/b.qc"));
    QVERIFY(!world.settings.HasText(settings::kKilnworks, settings::kQcFile));
  }

  void browse_asks_for_a_qc_file() {
    PageWorld world;
    ScriptedFileDialogs files;
    QcCompilePage page(world.settings, world.prompts, world.shell, world.toolOutput);
    page.SetFileDialogs(files);
    Type(&page, "qcFileEdit", "/q/old.qc");
    Click(&page, "qcBrowseButton");  // cancelled
    QCOMPARE(Find<QLineEdit>(&page, "qcFileEdit")->text(), QString("/q/old.qc"));
    files.answers = {QString("/q/new.qc")};
    Click(&page, "qcBrowseButton");
    QCOMPARE(Find<QLineEdit>(&page, "qcFileEdit")->text(), QString("/q/new.qc"));
    QCOMPARE(files.asked[0].request.filter, QString("All Files (*.qc)|*.qc|"));
    QCOMPARE(files.asked[0].request.title, QString("Name of QC File"));
    QCOMPARE(files.asked[0].request.proposed, QString("/q/old.qc"));
  }

  void edit_reports_only_a_missing_association() {
    const std::pair<ShellResult, size_t> cases[] = {
        {ShellResult::Ok, 0}, {ShellResult::Failed, 0}, {ShellResult::NoAssociation, 1}};
    for (const auto& [result, messages] : cases) {
      PageWorld world;
      world.shell.editResult = result;
      QcCompilePage page(world.settings, world.prompts, world.shell, world.toolOutput);
      Type(&page, "qcFileEdit", "/q/my model.qc");
      Click(&page, "editQcButton");
      QCOMPARE(world.shell.edited, std::vector<std::string>{"/q/my model.qc"});
      QCOMPARE(world.prompts.prompts.size(), messages);
      if (messages) {
        QCOMPARE(world.prompts.prompts[0].text, std::string(kNoQcEditorText));
        QVERIFY(world.prompts.prompts[0].text.find("windows") == std::string::npos);
        QVERIFY(world.prompts.prompts[0].text.find("$EDITOR") != std::string::npos);
        QCOMPARE(world.prompts.prompts[0].title, std::string("Error"));
      }
    }
  }

  void compile_shows_the_command_line_the_output_the_completion_line_and_the_verdict() {
    const std::string fakeTools = qEnvironmentVariable("KW_FAKE_TOOLS").toStdString();
    if (fakeTools.empty() || !std::filesystem::exists(fakeTools + "/studiomdl.exe"))
      QSKIP("KW_FAKE_TOOLS names no folder with our fake studiomdl.exe");
    TempDir temp;
    const std::string qc = temp.Write("my model.qc", "$modelname \"props/box.mdl\"\r\n");
    const std::string game = temp.File("game");
    PageWorld world;
    world.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, fakeTools);
    world.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, game);
    world.modelOptions.studiomdlFlags = 0x3ff;  // the model compile's switches are not passed here
    qputenv("KW_FAKE_RECORD", QByteArray::fromStdString(temp.File("record.txt")));
    QcCompilePage page(world.settings, world.prompts, world.shell, world.toolOutput);
    Type(&page, "qcFileEdit", QString::fromStdString(qc));
    Click(&page, "compileButton");
    QVERIFY(WaitForJobs(&page));
    qunsetenv("KW_FAKE_RECORD");

    QVERIFY(world.prompts.prompts.empty());
    const std::string commandLine =
        fakeTools + "/studiomdl.exe -game \"" + game + "\" \"" + qc + "\"";
    // What the fake prints, in the log window's form, then the completion line.
    const std::string printed = "studiomdl.exe (fake) with 3 arguments\r\nCompiling " + qc +
                                "\r\nCompleted \"" + qc + "\"\r\n";
    const std::string expected = FormatToolOutput("", commandLine, printed, false) +
                                 "\r\nStudioMDL Thread complete\r\n" +
                                 "Compiled models/props/box.mdl (3 files)\r\n";
    QCOMPARE(QString::fromStdString(page.OutputText()), QString::fromStdString(expected));
    QCOMPARE(Find<QPlainTextEdit>(&page, "outputEdit")->toPlainText(), DisplayLogText(expected));
    QCOMPARE(Find<QProgressBar>(&page, "progressBar")->value(), 100);
    QCOMPARE(world.settings.GetProfileString(settings::kKilnworks, settings::kQcFile), qc);
    std::vector<FakeToolRun> runs = ReadFakeToolRecord(temp.File("record.txt"));
    QCOMPARE(runs.size(), size_t(1));
    QCOMPARE(runs[0].args, (std::vector<std::string>{"-game", game, qc}));
    QVERIFY(std::filesystem::exists(game + "/models/props/box.mdl"));
  }

  void a_missing_compiler_leaves_the_output_empty() {
    PageWorld world;
    world.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, "C:\\no\\sdk");
    QcCompilePage page(world.settings, world.prompts, world.shell, world.toolOutput);
    Click(&page, "compileButton");
    QCOMPARE(world.prompts.Texts(),
             std::vector<std::string>{"Command C:/no/sdk/studiomdl.exe not found.\r\nPlease set "
                                      "correct HL2 SDK path using configure button"});
    QCOMPARE(world.prompts.prompts[0].title, std::string("STUDIOMDL ERROR"));
    QCOMPARE(page.OutputText(), std::string());
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::QcCompilePageTest)
#include "QcCompilePageTest.moc"
