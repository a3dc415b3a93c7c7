// The item dialogs and list pages: the sequence dialog's checks and its commands and events
// pages, the attachment, gib, LOD, skin and command pages over the shared lists.
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "PageTestSupport.h"
#include "modelcompile/ui/modeloptions/AttachmentListPage.h"
#include "modelcompile/ui/modeloptions/CLodDialog.h"
#include "modelcompile/ui/modeloptions/GibListPage.h"
#include "modelcompile/ui/modeloptions/LodListPage.h"
#include "modelcompile/ui/modeloptions/QcCommandListPage.h"
#include "modelcompile/ui/modeloptions/SkinListPage.h"
#include "modelcompile/ui/sequence/CAnimationDialog.h"

namespace kw::test {

class ItemDialogsTest : public QObject {
  Q_OBJECT

 private:
  // The list widget has the same object name on every page, so pass the page itself. The sequence
  // dialog holds two such pages, and a search from the dialog would not say which list is meant.
  static QTreeWidget* ListOf(QWidget* page) { return Find<QTreeWidget>(page, "itemList"); }
  // topLevelItem returns null for a row that does not exist, and the loop condition tests for
  // that, so a missing row gives an empty list and a failed comparison instead of a crash.
  static QStringList RowOf(QWidget* page, int row) {
    QStringList texts;
    QTreeWidgetItem* item = ListOf(page)->topLevelItem(row);
    for (int c = 0; item && c < item->columnCount(); ++c) texts << item->text(c);
    return texts;
  }
  static QWidget* PageOf(QDialog* dialog, const char* name) { return Find<QWidget>(dialog, name); }

 private slots:
  // A refused OK copies nothing: after it, Cancel leaves the record exactly as it was (a sequence
  // without a name would end the project file's list of sequences).
  void sequence_ok_is_refused_without_name_or_smd_and_changes_nothing_until_it_passes() {
    // One attempt at OK: the texts typed into the two fields, the prompt expected, and what the
    // record must hold once the dialog is finished with.
    struct Case {
      const char* name;
      const char* smd;
      const char* message;  // nullptr: accepted
      std::string nameAfter;
      std::string smdAfter;
    };
    const Case cases[] = {
        {"", "/m/walk.smd", "All sequences must have a name", "old", "/m/old.smd"},
        {"walk", "", "All sequences must have a SMD", "old", "/m/old.smd"},
        {"walk", "/m/walk.smd", nullptr, "walk", "/m/walk.smd"},
    };
    // Each case gets its own world, so the prompt list holds only what that case raised.
    for (const Case& c : cases) {
      PageWorld world;
      ScriptedFileDialogs files;
      SequenceItem sequence;
      sequence.name = "old";
      sequence.smdFile = "/m/old.smd";
      // The frame rate shows whether a refused OK wrote anything. 24 is typed in each case, so the
      // record must still say 12 after a refusal and say 24 after acceptance, even though the rate
      // itself is valid every time.
      sequence.fps = 12.0;
      CAnimationDialog dialog(world.prompts, files, sequence);
      Type(&dialog, "animationNameEdit", c.name);
      Type(&dialog, "animationSmdEdit", c.smd);
      Type(&dialog, "fpsEdit", "24");
      Click(&dialog, "okButton");
      if (c.message) {
        QCOMPARE(world.prompts.Texts(), std::vector<std::string>{c.message});
        QCOMPARE(world.prompts.prompts[0].title, std::string("Warning"));
        // Rejected is also the result a QDialog has before it is closed, so this shows only that
        // the OK was not accepted. The Cancel below then ends the dialog as a user would.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        Click(&dialog, "cancelButton");
        QCOMPARE(sequence.fps, 12.0);
      } else {
        QVERIFY(world.prompts.prompts.empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(sequence.fps, 24.0);
      }
      QCOMPARE(sequence.name, c.nameAfter);
      QCOMPARE(sequence.smdFile, c.smdAfter);
    }
  }

  void sequence_fields_show_and_parse_in_their_formats() {
    PageWorld world;
    ScriptedFileDialogs files;
    SequenceItem sequence;
    sequence.name = "run";
    sequence.smdFile = "/m/run.smd";
    sequence.fps = 29.97;
    // Rotation is off while an amount is still stored. The amount field must then show nothing,
    // yet the 45 must survive the OK below.
    sequence.rotate = 0;
    sequence.rotationAmount = 45.0;
    sequence.activityStrength = 3;  // no activity: the field stays empty
    CAnimationDialog dialog(world.prompts, files, sequence);
    // The rate is shown with three decimals, so 29.97 becomes 29.970.
    QCOMPARE(Find<QLineEdit>(&dialog, "fpsEdit")->text(), QString("29.970"));
    QCOMPARE(Find<QLineEdit>(&dialog, "rotateAmountEdit")->text(), QString());
    QCOMPARE(Find<QLineEdit>(&dialog, "strengthEdit")->text(), QString());
    auto* activity = Find<QComboBox>(&dialog, "activityCombo");
    QCOMPARE(activity->count(), 4);
    QCOMPARE(activity->itemText(3), QString("ACT_JUMP"));
    activity->setEditText("ACT_CUSTOM_THING");  // typed by hand
    // The strength is read from the leading digits, so "2x" is stored as 2 and the rest is
    // dropped.
    Type(&dialog, "strengthEdit", "2x");
    Type(&dialog, "rotateAmountEdit", "90");  // "NONE" keeps the old amount
    Click(&dialog, "okButton");
    QCOMPARE(sequence.activity, std::string("ACT_CUSTOM_THING"));
    QCOMPARE(sequence.activityStrength, 2);
    QCOMPARE(sequence.rotate, 0);
    QCOMPARE(sequence.rotationAmount, 45.0);

    // A copy of the record just saved, with rotation switched on. The same 45 that was hidden
    // before now appears with two decimals, and the strength appears as well because the record
    // has an activity by now.
    SequenceItem rotated = sequence;
    rotated.rotate = 1;
    CAnimationDialog again(world.prompts, files, rotated);
    QCOMPARE(Find<QLineEdit>(&again, "rotateAmountEdit")->text(), QString("45.00"));
    QCOMPARE(Find<QLineEdit>(&again, "strengthEdit")->text(), QString("2"));
    QCOMPARE(Find<QComboBox>(&again, "rotateCombo")->currentText(), QString("RZ"));
  }

  void commands_and_events_reach_the_record_only_on_ok() {
    PageWorld world;
    ScriptedFileDialogs files;
    SequenceItem sequence;
    sequence.name = "walk";
    sequence.smdFile = "/m/walk.smd";
    sequence.commands = {"fadein 0.2"};
    ModalDriver driver;
    CAnimationDialog dialog(world.prompts, files, sequence);
    QWidget* commands = PageOf(&dialog, "SequenceCommandListPage");
    QWidget* events = PageOf(&dialog, "EventListPage");
    auto* tabs = Find<QTabWidget>(&dialog, "pageTabs");
    QCOMPARE(tabs->tabText(0), QString("Sequence Commands"));
    QCOMPARE(tabs->tabText(1), QString("Events"));
    QCOMPARE(RowOf(commands, 0), QStringList{"fadein 0.2"});

    // An empty command adds nothing; a typed one is appended; an empty event is a row too.
    driver.Then("CSequenceCommandDialog", [](QDialog* d) { Click(d, "okButton"); });
    driver.Then("CSequenceCommandDialog", [](QDialog* d) {
      Type(d, "commandEdit", "blend \"x\" 1");
      Click(d, "okButton");
    });
    driver.Then("CEventDialog", [](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Edit Event "));
      Click(d, "okButton");
    });
    driver.Then("CEventDialog", [](QDialog* d) {
      Type(d, "eventNameEdit", "AE_STEP");
      Type(d, "frameEdit", "5");
      Click(d, "okButton");
    });
    Click(commands, "addButton");
    Click(commands, "addButton");
    Click(events, "addButton");
    Click(events, "addButton");
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(ListOf(commands)->topLevelItemCount(), 2);
    QCOMPARE(RowOf(events, 0), (QStringList{"", "", ""}));
    QVERIFY(sequence.commands.size() == 1 && sequence.events.empty());

    Click(&dialog, "okButton");
    QCOMPARE(sequence.commands, (std::vector<std::string>{"fadein 0.2", "blend \"x\" 1"}));
    QCOMPARE(sequence.events.size(), size_t(2));
    QCOMPARE(sequence.events[1].name, std::string("AE_STEP"));
    QCOMPARE(sequence.events[1].frame, std::string("5"));
    QCOMPARE(sequence.events[0].name, std::string());
  }

  void sequence_browse_asks_for_the_animation_smd() {
    PageWorld world;
    ScriptedFileDialogs files;
    // The scripted chooser returns this answer in place of opening a window, and keeps the request
    // it was given in files.asked.
    files.answers = {QString("/m/chosen.smd")};
    SequenceItem sequence;
    sequence.smdFile = "/m/old.smd";
    CAnimationDialog dialog(world.prompts, files, sequence);
    Click(&dialog, "animationSmdBrowseButton");
    QCOMPARE(files.asked[0].request.title, QString("Name of Animation SMD File"));
    QCOMPARE(files.asked[0].request.filter, QString("All Files (*.smd)|*.smd|"));
    // The chooser starts from the path the dialog already holds, here the one from the record.
    QCOMPARE(files.asked[0].request.proposed, QString("/m/old.smd"));
    QCOMPARE(Find<QLineEdit>(&dialog, "animationSmdEdit")->text(), QString("/m/chosen.smd"));
  }

  void attachment_page_adds_edits_and_checks_its_fields() {
    PageWorld world;
    ModalDriver driver;
    AttachmentListPage page(world.prompts, world.itemLists);
    driver.Then("CAttachmentDialog", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Attach Dialog"));
      QCOMPARE(Find<QLineEdit>(d, "translationEdit")->text(), QString("0 0 0"));
      Type(d, "translationEdit", "");
      Click(d, "okButton");  // no name
      Type(d, "attachmentEdit", "muzzle");
      Click(d, "okButton");  // no bone
      Type(d, "boneEdit", "gun");
      Type(d, "rotationEdit", "");
      Click(d, "okButton");
    });
    Click(&page, "addButton");
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(world.prompts.Texts(),
             (std::vector<std::string>{"Must specify name for all attachments",
                                       "Must specify bone for all attachments"}));
    QCOMPARE(world.prompts.prompts[0].title, std::string("Error"));
    QCOMPARE(world.prompts.prompts[0].icon, PromptIcon::Error);
    QCOMPARE(world.itemLists.attachments.Count(), size_t(1));
    QCOMPARE(world.itemLists.attachments.At(0).translation, std::string("0 0 0"));
    QCOMPARE(world.itemLists.attachments.At(0).rotation, std::string("0 0 0"));
    QCOMPARE(RowOf(&page, 0), (QStringList{"muzzle", "gun", "0 0 0", "0 0 0"}));

    // Edit, then a row whose record has gone from the list.
    ListOf(&page)->topLevelItem(0)->setSelected(true);
    driver.Then("CAttachmentDialog", [](QDialog* d) {
      Type(d, "boneEdit", "barrel");
      Click(d, "okButton");
    });
    Click(&page, "editButton");
    QCOMPARE(world.itemLists.attachments.At(0).bone, std::string("barrel"));
    QCOMPARE(RowOf(&page, 0)[1], QString("barrel"));
    world.itemLists.attachments.Clear();
    world.prompts.prompts.clear();
    Click(&page, "editButton");
    QCOMPARE(world.prompts.Texts(),
             std::vector<std::string>{"Internal Error, unable to find attachmentmuzzle"});
  }

  void list_pages_remove_exactly_the_selected_rows() {
    PageWorld world;
    for (const char* name : {"a", "b", "c"}) world.itemLists.skins.Append(name);
    for (const char* name : {"g1", "g2", "g3"}) world.itemLists.gibs.Append(GibItem{name, "", ""});
    SkinListPage skins(world.prompts, world.itemLists);
    GibListPage gibs(world.prompts, world.itemLists);
    for (QWidget* page : {static_cast<QWidget*>(&skins), static_cast<QWidget*>(&gibs)}) {
      ListOf(page)->topLevelItem(0)->setSelected(true);
      ListOf(page)->topLevelItem(2)->setSelected(true);
      Click(page, "removeButton");
      QCOMPARE(ListOf(page)->topLevelItemCount(), 1);
    }
    QCOMPARE(world.itemLists.skins.Count(), size_t(1));
    QCOMPARE(world.itemLists.skins.At(0), std::string("b"));
    QCOMPARE(world.itemLists.gibs.Count(), size_t(1));
    QCOMPARE(world.itemLists.gibs.At(0).model, std::string("g2"));
    Click(&skins, "removeButton");  // nothing selected now
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"No items were selected!"});
  }

  // Two records with the same first column: each row edits and removes its own record, and an
  // edit repaints the row that was edited.
  void list_page_rows_keep_to_their_own_records_when_texts_repeat() {
    using Lists = ModelItemLists;
    struct Case {
      const char* label;
      std::function<void(Lists&)> fill;  // two records whose first column is "a1"
      std::function<QWidget*(PageWorld&, ScriptedFileDialogs&)> makePage;
      const char* dialog;
      const char* field;  // typed over with "z9" in the edit of the second row
      std::function<std::string(const Lists&, size_t)> describe;
      std::string firstBefore, secondAfterEdit;
    };
    const Case cases[] = {
        {"attachments",
         [](Lists& l) {
           l.attachments.Append({"a1", "b1", "0 0 0", "0 0 0"});
           l.attachments.Append({"a1", "b2", "0 0 0", "0 0 0"});
         },
         [](PageWorld& w, ScriptedFileDialogs&) -> QWidget* {
           return new AttachmentListPage(w.prompts, w.itemLists);
         },
         "CAttachmentDialog", "boneEdit",
         [](const Lists& l, size_t i) {
           return l.attachments.At(i).name + "/" + l.attachments.At(i).bone;
         },
         "a1/b1", "a1/z9"},
        {"gibs",
         [](Lists& l) {
           l.gibs.Append({"a1", "1", ""});
           l.gibs.Append({"a1", "2", ""});
         },
         [](PageWorld& w, ScriptedFileDialogs&) -> QWidget* {
           return new GibListPage(w.prompts, w.itemLists);
         },
         "CGibDialog", "gibModelEdit",
         [](const Lists& l, size_t i) { return l.gibs.At(i).model + "/" + l.gibs.At(i).health; },
         "a1/1", "z9/2"},
        {"LODs",
         [](Lists& l) {
           l.lods.Append({"a1", "10"});
           l.lods.Append({"a1", "20"});
         },
         [](PageWorld& w, ScriptedFileDialogs& f) -> QWidget* {
           return new LodListPage(w.prompts, f, w.itemLists);
         },
         "CLodDialog", "distanceEdit",
         [](const Lists& l, size_t i) {
           return l.lods.At(i).smdFile + "/" + l.lods.At(i).distance;
         },
         "a1/10", "a1/z9"},
        {"skins", [](Lists& l) { l.skins.Append("a1"), l.skins.Append("a1"); },
         [](PageWorld& w, ScriptedFileDialogs&) -> QWidget* {
           return new SkinListPage(w.prompts, w.itemLists);
         },
         "CSkinDialog", "skinEdit", [](const Lists& l, size_t i) { return l.skins.At(i); }, "a1",
         "z9"},
        {"QC commands",
         [](Lists& l) { l.extraCommands.Append("a1"), l.extraCommands.Append("a1"); },
         [](PageWorld& w, ScriptedFileDialogs&) -> QWidget* {
           return new QcCommandListPage(w.prompts, w.itemLists);
         },
         "CQcCommandDialog", "commandEdit",
         [](const Lists& l, size_t i) { return l.extraCommands.At(i); }, "a1", "z9"},
    };
    for (const Case& c : cases) {
      PageWorld world;
      ScriptedFileDialogs files;
      c.fill(world.itemLists);
      std::unique_ptr<QWidget> page(c.makePage(world, files));
      const QStringList firstRow = RowOf(page.get(), 0);

      ModalDriver driver;
      driver.Then(c.dialog, [&](QDialog* d) {
        Type(d, c.field, "z9");
        Click(d, "okButton");
      });
      ListOf(page.get())->topLevelItem(1)->setSelected(true);
      Click(page.get(), "editButton");
      QVERIFY2(driver.Pending() == 0, c.label);
      QVERIFY2(c.describe(world.itemLists, 0) == c.firstBefore, c.label);
      QVERIFY2(c.describe(world.itemLists, 1) == c.secondAfterEdit, c.label);
      QVERIFY2(RowOf(page.get(), 0) == firstRow, c.label);
      QVERIFY2(RowOf(page.get(), 1).join("|").contains("z9"), c.label);

      Click(page.get(), "removeButton");  // the second row is still the one selected
      QVERIFY2(world.itemLists.skins.Count() + world.itemLists.gibs.Count() +
                       world.itemLists.lods.Count() + world.itemLists.attachments.Count() +
                       world.itemLists.extraCommands.Count() ==
                   1,
               c.label);
      QVERIFY2(c.describe(world.itemLists, 0) == c.firstBefore, c.label);
      QVERIFY2(ListOf(page.get())->topLevelItemCount() == 1, c.label);
      QVERIFY2(RowOf(page.get(), 0) == firstRow, c.label);
      QVERIFY2(world.prompts.prompts.empty(), c.label);
    }
  }

  void lod_dialog_refuses_ok_until_both_fields_are_filled_and_takes_drops() {
    PageWorld world;
    ScriptedFileDialogs files;
    // The dialog gets a temporary record here, so the result is read through item() at the end and
    // not from a record of the caller, unlike in the sequence dialog.
    CLodDialog dialog(world.prompts, files, LodItem{});
    dialog.resize(400, 200);
    // Shown and laid out first, so that the two fields have separate places and each drop point
    // falls on the field it is meant for.
    dialog.show();
    QCoreApplication::processEvents();
    // Both fields are empty, yet only the missing file name is reported: the first failed check
    // ends the attempt.
    Click(&dialog, "okButton");
    auto* smd = Find<QLineEdit>(&dialog, "lodSmdEdit");
    dialog.HandleDrop({"/m/lod1.smd", "/m/lod2.smd"}, smd->mapTo(&dialog, smd->rect().center()));
    QCOMPARE(smd->text(), QString("/m/lod1.smd"));
    auto* distance = Find<QLineEdit>(&dialog, "distanceEdit");
    // The distance field takes no files, so a drop on it must leave the file name as it was.
    dialog.HandleDrop({"/m/other.smd"}, distance->mapTo(&dialog, distance->rect().center()));
    QCOMPARE(smd->text(), QString("/m/lod1.smd"));
    // The file name now comes from the drop, so this attempt gets past the first check and stops
    // at the distance.
    Click(&dialog, "okButton");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    Type(&dialog, "distanceEdit", "25");
    Click(&dialog, "okButton");
    QCOMPARE(world.prompts.Texts(),
             (std::vector<std::string>{"Must specify LOD file name", "Must specify LOD Distance"}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.item().smdFile, std::string("/m/lod1.smd"));
    QCOMPARE(dialog.item().distance, std::string("25"));
  }

  // The distance takes a number only, typed or pasted; the SMD field has room for a path.
  void lod_distance_takes_numbers_only() {
    PageWorld world;
    ScriptedFileDialogs files;
    CLodDialog dialog(world.prompts, files, LodItem{});
    dialog.show();
    auto* distance = Find<QLineEdit>(&dialog, "distanceEdit");
    const std::pair<const char*, const char*> typed[] = {
        {"abc", ""}, {"12.5", "12.5"}, {"1e3", "13"}, {"-4", "4"}, {"30,5", "305"}};
    for (const auto& [keys, kept] : typed) {
      distance->clear();
      QTest::keyClicks(distance, keys);
      QCOMPARE(distance->text(), QString(kept));
    }
    QVERIFY(Find<QLineEdit>(&dialog, "lodSmdEdit")->width() >= 400);
    // Back on the list after the dialog, Enter is the options dialog's OK, not Add again.
    LodListPage list(world.prompts, files, world.itemLists);
    for (const char* name : {"addButton", "removeButton", "editButton"})
      QVERIFY2(!Find<QPushButton>(&list, name)->autoDefault(), name);
  }

  void gib_browse_only_says_no_model_and_commands_are_taken_as_typed() {
    PageWorld world;
    ModalDriver driver;
    GibListPage gibs(world.prompts, world.itemLists);
    driver.Then("CGibDialog", [](QDialog* d) {
      Click(d, "gibBrowseButton");
      Type(d, "gibModelEdit", "gibs/piece.mdl");
      Type(d, "healthEdit", "50");
      Click(d, "okButton");
    });
    Click(&gibs, "addButton");
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"No MDL File Selected!"});
    QCOMPARE(world.itemLists.gibs.At(0).health, std::string("50"));
    QCOMPARE(world.itemLists.gibs.At(0).fadeTime, std::string());

    QcCommandListPage commands(world.prompts, world.itemLists);
    driver.Then("CQcCommandDialog", [](QDialog* d) {
      Type(d, "commandEdit", "$origin 0 0 \"1\"");
      Click(d, "okButton");
    });
    Click(&commands, "addButton");
    QCOMPARE(world.itemLists.extraCommands.At(0), std::string("$origin 0 0 \"1\""));
    QCOMPARE(driver.Pending(), 0);
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::ItemDialogsTest)
#include "ItemDialogsTest.moc"
