// The "Compile Model" page's project as a whole: kept between runs in the session file (all of
// it or nothing), saved under a ".sc" name without replacing a file unasked, named in the window
// title, previewed as the QC a compile would write, and its read-only material directory.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "support/TempDir.h"
#include "uikit/PageWidgets.h"

namespace kw::test {

class ProjectPageTest : public QObject {
  Q_OBJECT

 private:
  static SequenceItem Sequence(const std::string& name, const std::string& smd) {
    SequenceItem item;
    item.name = name;
    item.smdFile = smd;
    item.fps = 24.0;
    return item;
  }
  static QString Note(CompileModelPage& page) {
    auto* note = Find<QLabel>(&page, "sessionNoteLabel");
    return note->isVisibleTo(&page) ? note->text() : QString();
  }

 private slots:
  // A close keeps the whole project; the next start brings back fields, options and sequences
  // together and says which project file they belong to.
  void a_restart_restores_the_whole_project_and_names_it() {
    TempDir temp;
    const std::string session = temp.File("kilnworks-session.sc");
    const std::string projectFile = temp.File("pipe.sc");
    {
      PageWorld world;
      world.modelContext.sessionFile = session;
      CompileModelPage page(world.modelContext);
      QVERIFY(Note(page).isEmpty());  // no session yet: nothing restored, nothing said
      Type(&page, "modelFileEdit", "props/pipe.mdl");
      Type(&page, "referenceSmdEdit", "/m/pipe.smd");
      Find<QComboBox>(&page, "modelTypeCombo")->setCurrentIndex(1);
      world.itemLists.sequences.Append(Sequence("idle", "/m/idle.smd"));
      world.itemLists.sequences.Append(Sequence("walk", "/m/walk.smd"));
      world.modelOptions.surfaceProp = "metal";
      world.project.configFile = projectFile;
      page.StoreSettings();
    }
    PageWorld world;
    world.settings.WriteProfileString(settings::kKilnworks, settings::kConfigFile, projectFile);
    world.modelContext.sessionFile = session;
    CompileModelPage page(world.modelContext);
    QCOMPARE(Find<QLineEdit>(&page, "modelFileEdit")->text(), QString("props/pipe.mdl"));
    QCOMPARE(Find<QComboBox>(&page, "modelTypeCombo")->currentText(), QString("prop_dynamic"));
    QCOMPARE(world.itemLists.sequences.Count(), size_t(2));
    QCOMPARE(world.itemLists.sequences.At(1).name, std::string("walk"));
    QCOMPARE(world.itemLists.sequences.At(1).fps, 24.0);
    QCOMPARE(Find<QTreeWidget>(&page, "sequenceList")->topLevelItemCount(), 2);
    QCOMPARE(world.modelOptions.surfaceProp, std::string("metal"));
    QVERIFY2(Note(page).contains(Q(projectFile)), qPrintable(Note(page)));
    // However long the project's path, the note does not widen the page.
    const int narrow = page.minimumSizeHint().width();
    world.project.configFile = std::string(400, 'x') + ".sc";
    page.StoreSettings();
    PageWorld later;
    later.settings.WriteProfileString(settings::kKilnworks, settings::kConfigFile,
                                      "/" + std::string(400, 'x') + "/pipe.sc");
    later.modelContext.sessionFile = session;
    CompileModelPage longer(later.modelContext);
    QVERIFY(Note(longer).size() > 400);
    QCOMPARE(longer.minimumSizeHint().width(), narrow);
  }

  // The fields the settings remember are not restored without the lists that go with them.
  void without_a_session_nothing_is_restored_and_an_unreadable_one_is_named() {
    TempDir temp;
    PageWorld world;
    world.settings.WriteProfileString(settings::kKilnworks, settings::kModelFile, "props/a.mdl");
    world.modelContext.sessionFile = temp.File("absent.sc");
    {
      CompileModelPage page(world.modelContext);
      QCOMPARE(Find<QLineEdit>(&page, "modelFileEdit")->text(), QString());
      QVERIFY(Note(page).isEmpty());
    }
    {
      // An empty page kept and brought back is not announced as a restored project.
      world.modelContext.sessionFile = temp.File("blank.sc");
      CompileModelPage(world.modelContext).StoreSettings();
      CompileModelPage page(world.modelContext);
      QVERIFY(std::filesystem::exists(temp.File("blank.sc")));
      QVERIFY(Note(page).isEmpty());
    }
    std::filesystem::create_directory(temp.File("folder.sc"));
    world.modelContext.sessionFile = temp.File("folder.sc");
    CompileModelPage page(world.modelContext);
    QCOMPARE(Find<QLineEdit>(&page, "modelFileEdit")->text(), QString());
    QVERIFY2(Note(page).contains("could not be read"), qPrintable(Note(page)));
  }

  // "pipe" is saved as pipe.sc; an existing file is replaced only after Yes.
  void save_adds_sc_and_asks_before_replacing_a_file() {
    struct Case {
      const char* typed;
      const char* written;
      bool exists;
      PromptAnswer answer;
      bool replaced;
    };
    const Case cases[] = {
        {"pipe", "pipe.sc", false, PromptAnswer::Yes, true},
        {"pipe.SC", "pipe.SC", false, PromptAnswer::Yes, true},
        {"pipe.v2", "pipe.v2.sc", false, PromptAnswer::Yes, true},
        {"pipe", "pipe.sc", true, PromptAnswer::No, false},
        {"pipe.sc", "pipe.sc", true, PromptAnswer::No, false},
        {"pipe.sc", "pipe.sc", true, PromptAnswer::Yes, true},
    };
    for (const Case& c : cases) {
      TempDir temp;
      const std::string written = temp.File(c.written);
      if (c.exists) temp.Write(c.written, "kept\r\n");
      PageWorld world;
      world.prompts.answers = {c.answer};
      ScriptedFileDialogs dialogs;
      CompileModelPage page(world.modelContext);
      page.SetFileDialogs(dialogs);
      QSignalSpy named(&page, &TabPage::projectNameChanged);
      Type(&page, "modelFileEdit", "props/pipe.mdl");
      dialogs.answers = {Q(temp.File(c.typed))};
      Click(&page, "saveButton");
      QCOMPARE(world.prompts.prompts.size(), size_t(c.exists ? 1 : 0));
      const std::string text = ReadFile(written);
      QVERIFY2((text.find("props/pipe.mdl") != std::string::npos) == c.replaced, c.typed);
      QCOMPARE(world.project.configFile == written, c.replaced);
      QCOMPARE(named.size(), c.replaced ? 1 : 0);
      if (c.replaced) QCOMPARE(named[0][0].toString(), QString(c.written));
      if (!c.exists)
        QVERIFY2(!std::filesystem::exists(temp.File(c.typed)) || std::string(c.typed) == c.written,
                 c.typed);
    }
  }

  // The preview shows the script a compile would write, and writes nothing.
  void preview_qc_shows_the_script_and_writes_nothing() {
    TempDir temp;
    PageWorld world;
    CompileModelPage page(world.modelContext);
    page.SetMaterialDirectory("props");
    Type(&page, "modelFileEdit", "props/crate.mdl");
    Type(&page, "referenceSmdEdit", Q(temp.File("crate.smd")));
    Find<QCheckBox>(&page, "useReferenceForCollisionCheck")->setChecked(true);
    QString shown, path;
    ModalDriver driver;
    driver.Then("CQcPreviewDialog", [&](QDialog* d) {
      shown = Find<QPlainTextEdit>(d, "qcText")->toPlainText();
      path = Find<QLabel>(d, "qcPathLabel")->text();
      d->reject();
    });
    Click(&page, "previewQcButton");
    QCOMPARE(driver.Pending(), 0);
    QVERIFY2(shown.startsWith("$modelname \"props/crate.mdl\"\n"), qPrintable(shown));
    QVERIFY2(shown.contains("$staticprop\n"), qPrintable(shown));
    QVERIFY2(shown.contains("$cdmaterials \"models/props\""), qPrintable(shown));
    QVERIFY2(path.contains(Q(temp.File("crate.qc"))), qPrintable(path));
    QVERIFY(!std::filesystem::exists(temp.File("crate.qc")));
    QVERIFY(world.prompts.prompts.empty());

    // A project a compile would refuse gets the compile's refusal and no preview.
    Type(&page, "modelFileEdit", "");
    Click(&page, "previewQcButton");
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"No Model file specified"});
  }

  void material_directory_is_shown_read_only_with_its_reason() {
    PageWorld world;
    CompileModelPage page(world.modelContext);
    auto* field = Find<QLineEdit>(&page, "materialDirectoryEdit");
    QVERIFY(field->isReadOnly());
    QCOMPARE(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
    auto* reason = Find<QLabel>(&page, "materialDirectoryReason");
    QVERIFY(reason->text().contains("Material Compile page"));
    QCOMPARE(reason->parentWidget(), field->parentWidget());
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::ProjectPageTest)
#include "ProjectPageTest.moc"
