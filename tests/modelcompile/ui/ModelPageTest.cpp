// The "Compile Model" page driven through its widgets: enabling rules, drops, the sequence list,
// the file dialogs, the project file and the model viewer.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "support/TempDir.h"
#include "uikit/PageWidgets.h"

namespace kw::test {

class ModelPageTest : public QObject {
  Q_OBJECT

 private:
  struct Page {
    explicit Page(PageWorld& world) : page(world.modelContext) {
      page.SetFileDialogs(dialogs);
      page.resize(900, 720);
      page.show();
      QCoreApplication::processEvents();
    }
    QPoint CentreOf(const char* name) {
      auto* widget = Find<QWidget>(&page, name);
      return widget ? widget->mapTo(&page, widget->rect().center()) : QPoint(-1, -1);
    }
    QWidget* W(const char* name) { return Find<QWidget>(&page, name); }
    QTreeWidget* List() { return Find<QTreeWidget>(&page, "sequenceList"); }
    QStringList Row(int row) {
      QTreeWidgetItem* item = List()->topLevelItem(row);
      return item ? QStringList{item->text(0), item->text(1)} : QStringList{};
    }

    ScriptedFileDialogs dialogs;
    CompileModelPage page;
  };

  // Sets only the name and the SMD; the other fields keep the defaults of SequenceItem.
  static SequenceItem Sequence(const std::string& name, const std::string& smd) {
    SequenceItem item;
    item.name = name;
    item.smdFile = smd;
    return item;
  }

 private slots:
  // The stored type is an index into the combo box, so 1 selects prop_dynamic. The four sequence
  // controls are enabled exactly while the reference box is unticked, and prop_static ticks and
  // locks that box.
  void prop_static_forces_the_sequence_box_and_dynamic_follows_it() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    Page p(world);
    auto* check = Find<QCheckBox>(&p.page, "useReferenceForSequencesCheck");
    auto* type = Find<QComboBox>(&p.page, "modelTypeCombo");
    QVERIFY(check && type);
    const char* sequenceControls[] = {"sequenceList", "addSequenceButton", "editSequenceButton",
                                      "removeSequenceButton"};
    // True only if all four controls agree with the expected state, so one control left behind
    // fails the check in either direction.
    auto sequenceControlsEnabled = [&](bool expected) {
      for (const char* name : sequenceControls)
        if (p.W(name)->isEnabled() != expected) return false;
      return true;
    };
    QCOMPARE(type->currentText(), QString("prop_dynamic"));
    QVERIFY(check->isEnabled() && !check->isChecked());
    QVERIFY(sequenceControlsEnabled(true));

    type->setCurrentIndex(0);
    QVERIFY(!check->isEnabled() && check->isChecked());
    QVERIFY(sequenceControlsEnabled(false));

    // Leaving prop_static unlocks the box but does not restore its earlier unticked state, so the
    // sequence controls stay off until the user clears it.
    type->setCurrentIndex(1);
    QVERIFY(check->isEnabled() && check->isChecked());
    QVERIFY(sequenceControlsEnabled(false));

    check->click();
    QVERIFY(!check->isChecked());
    QVERIFY(sequenceControlsEnabled(true));
  }

  void model_types_are_listed_in_order_and_a_stored_type_out_of_range_selects_none() {
    PageWorld world;
    // The five types have indices 0 to 4, so 7 matches none and the combo box shows no selection.
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 7);
    Page p(world);
    auto* type = Find<QComboBox>(&p.page, "modelTypeCombo");
    QStringList texts;
    for (int i = 0; i < type->count(); ++i) texts << type->itemText(i);
    QCOMPARE(texts,
             (QStringList{"prop_static", "prop_dynamic", "prop_physics", "weapon", "character"}));
    QCOMPARE(type->currentIndex(), -1);
    // Storing with nothing selected must leave the old number alone. Writing the current index
    // would turn the 7 into -1, and a removed key would read as the default 0.
    p.page.StoreSettings();
    QCOMPARE(world.settings.GetProfileInt(settings::kKilnworks, settings::kPropType, 0), 7);
  }

  void fields_come_from_the_settings_and_the_collision_box_greys_its_field() {
    PageWorld world;
    world.settings.WriteProfileString(settings::kKilnworks, settings::kModelFile, "props/a.mdl");
    world.settings.WriteProfileString(settings::kKilnworks, settings::kReferenceSmd, "/r/a.smd");
    world.settings.WriteProfileString(settings::kKilnworks, settings::kCollisionSmd, "/r/p.smd");
    // Starts with the collision box ticked: the field is disabled but still shows its stored path,
    // so unticking brings back a usable value.
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPhySmdCheck, 1);
    Page p(world);
    QCOMPARE(Find<QLineEdit>(&p.page, "modelFileEdit")->text(), QString("props/a.mdl"));
    QCOMPARE(Find<QLineEdit>(&p.page, "referenceSmdEdit")->text(), QString("/r/a.smd"));
    auto* collision = Find<QLineEdit>(&p.page, "collisionFileEdit");
    QCOMPARE(collision->text(), QString("/r/p.smd"));
    QVERIFY(!collision->isEnabled());
    Find<QCheckBox>(&p.page, "useReferenceForCollisionCheck")->click();
    QVERIFY(collision->isEnabled());
    QVERIFY(Find<QLineEdit>(&p.page, "materialDirectoryEdit")->isReadOnly());
  }

  void drops_hit_reference_then_sequences_then_collision_whatever_their_state() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPhySmdCheck, 1);
    Page p(world);
    ModalDriver driver;
    const QStringList three{"/m/walk.smd", "/m/run.smd", "/m/jump.smd"};

    p.page.HandleDrop(three, p.CentreOf("referenceSmdEdit"));
    QCOMPARE(Find<QLineEdit>(&p.page, "referenceSmdEdit")->text(), QString("/m/walk.smd"));

    // Three files on the sequence list: a sequence for each, named after its file, no dialog.
    p.page.HandleDrop(three, p.CentreOf("sequenceList"));
    QCOMPARE(world.itemLists.sequences.Count(), size_t(3));
    const char* names[] = {"walk", "run", "jump"};
    for (int i = 0; i < 3; ++i) {
      const SequenceItem& added = world.itemLists.sequences.At(static_cast<size_t>(i));
      QCOMPARE(added.name, std::string(names[i]));
      QCOMPARE(Q(added.smdFile), three[i]);
      QCOMPARE(added.fps, 30.0);
      QCOMPARE(p.Row(i), (QStringList{names[i], three[i]}));
    }

    // One file goes through the dialog, its name already filled from the file.
    QString shownSmd, shownFps, shownName;
    driver.Then("CAnimationDialog", [&](QDialog* d) {
      shownSmd = Find<QLineEdit>(d, "animationSmdEdit")->text();
      shownFps = Find<QLineEdit>(d, "fpsEdit")->text();
      shownName = Find<QLineEdit>(d, "animationNameEdit")->text();
      Click(d, "okButton");
    });
    p.page.HandleDrop({"/m/idle.pose.smd"}, p.CentreOf("sequenceList"));
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(shownSmd, QString("/m/idle.pose.smd"));
    QCOMPARE(shownFps, QString("30.000"));
    QCOMPARE(shownName, QString("idle.pose"));
    QCOMPARE(p.Row(3), (QStringList{"idle.pose", "/m/idle.pose.smd"}));

    // Cancelling the dialog after a drop adds nothing.
    driver.Then("CAnimationDialog", [&](QDialog* d) { Click(d, "cancelButton"); });
    p.page.HandleDrop({"/m/run.smd"}, p.CentreOf("sequenceList"));
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(world.itemLists.sequences.Count(), size_t(4));
    QCOMPARE(p.List()->topLevelItemCount(), 4);

    // The collision field is greyed (its box is ticked) and still takes the drop.
    auto* collision = Find<QLineEdit>(&p.page, "collisionFileEdit");
    QVERIFY(!collision->isEnabled());
    p.page.HandleDrop({"/m/phys.smd"}, p.CentreOf("collisionFileEdit"));
    QCOMPARE(collision->text(), QString("/m/phys.smd"));

    // Anywhere else: nothing.
    p.page.HandleDrop({"/m/other.smd"}, p.CentreOf("modelFileEdit"));
    QCOMPARE(Find<QLineEdit>(&p.page, "modelFileEdit")->text(), QString());
    QCOMPARE(Find<QLineEdit>(&p.page, "referenceSmdEdit")->text(), QString("/m/walk.smd"));
    QCOMPARE(world.itemLists.sequences.Count(), size_t(4));
    QVERIFY(world.prompts.prompts.empty());
  }

  void drop_on_a_greyed_sequence_list_still_adds_through_the_dialog() {
    PageWorld world;  // prop_static: the list is greyed
    Page p(world);
    QVERIFY(!p.List()->isEnabled());
    ModalDriver driver;
    driver.Then("CAnimationDialog", [&](QDialog* d) {
      Type(d, "animationNameEdit", "idle");
      Click(d, "okButton");
    });
    // With no stored type the page starts as prop_static, which locks the sequence controls; the
    // drop passes that lock and the record is still added.
    p.page.HandleDrop({"/m/idle.smd"}, p.CentreOf("sequenceList"));
    QCOMPARE(world.itemLists.sequences.Count(), size_t(1));
  }

  void add_opens_an_empty_sequence_and_refuses_ok_without_name_or_smd() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    Page p(world);
    ModalDriver driver;
    driver.Then("CAnimationDialog", [&](QDialog* d) {
      // A failed check inside this lambda leaves only the lambda, not the test. The dialog then
      // stays open until the driver rejects it after about five seconds.
      QCOMPARE(d->windowTitle(), QString("Sequence/Animation Options"));
      QCOMPARE(Find<QLineEdit>(d, "animationSmdEdit")->text(), QString());
      // The checks run one at a time, name first: with both fields empty only the name is
      // complained about. Once a name is there, the second OK reports the missing SMD.
      Click(d, "okButton");  // no name
      Type(d, "animationNameEdit", "idle");
      Click(d, "okButton");  // no SMD
      // Still visible after two refused clicks, so a refusal keeps the dialog and what was typed
      // in it.
      QVERIFY(d->isVisible());
      Type(d, "animationSmdEdit", "/m/idle.smd");
      Click(d, "okButton");
    });
    Click(&p.page, "addSequenceButton");
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(world.prompts.Texts(), (std::vector<std::string>{"All sequences must have a name",
                                                              "All sequences must have a SMD"}));
    QCOMPARE(world.prompts.prompts[0].title, std::string("Warning"));
    QCOMPARE(world.prompts.prompts[0].icon, PromptIcon::Warning);
    QCOMPARE(world.itemLists.sequences.Count(), size_t(1));
    // The rate was never typed, so this is the default taken over on OK.
    QCOMPARE(world.itemLists.sequences.At(0).fps, 30.0);
    QCOMPARE(p.Row(0), (QStringList{"idle", "/m/idle.smd"}));
  }

  // Removes rows 0 and 2 of a, b, c, d in one click. Positions shift as records go: taking 0 and
  // then 2 from the shortened list would delete d and leave c. The expected rest is b and d, in
  // their old order, in both the records and the rows.
  void remove_takes_exactly_the_selected_rows_and_their_records() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    for (const char* name : {"a", "b", "c", "d"})
      world.itemLists.sequences.Append(Sequence(name, std::string("/m/") + name + ".smd"));
    Page p(world);
    QCOMPARE(p.List()->topLevelItemCount(), 4);
    p.List()->topLevelItem(0)->setSelected(true);
    p.List()->topLevelItem(2)->setSelected(true);
    Click(&p.page, "removeSequenceButton");
    QCOMPARE(world.itemLists.sequences.Count(), size_t(2));
    QCOMPARE(world.itemLists.sequences.At(0).name, std::string("b"));
    QCOMPARE(world.itemLists.sequences.At(1).name, std::string("d"));
    QCOMPARE(p.Row(0), (QStringList{"b", "/m/b.smd"}));
    QCOMPARE(p.Row(1), (QStringList{"d", "/m/d.smd"}));
  }

  // Both records are called "walk", so a lookup by name would find the first and delete
  // "/m/a.smd". Selecting the second row must remove "/m/b.smd".
  void remove_of_a_repeated_name_takes_the_record_its_row_shows() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    world.itemLists.sequences.Append(Sequence("walk", "/m/a.smd"));
    world.itemLists.sequences.Append(Sequence("walk", "/m/b.smd"));
    Page p(world);
    p.List()->topLevelItem(1)->setSelected(true);
    Click(&p.page, "removeSequenceButton");
    QCOMPARE(world.itemLists.sequences.Count(), size_t(1));
    QCOMPARE(world.itemLists.sequences.At(0).smdFile, std::string("/m/a.smd"));
    QCOMPARE(p.Row(0), (QStringList{"walk", "/m/a.smd"}));
  }

  // Rows stand for their own records: editing the second "walk" edits the second record and
  // repaints the second row, the first stays as it was.
  void edit_of_a_repeated_name_edits_the_record_its_row_shows() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    world.itemLists.sequences.Append(Sequence("walk", "/m/a.smd"));
    world.itemLists.sequences.Append(Sequence("walk", "/m/b.smd"));
    Page p(world);
    p.List()->topLevelItem(1)->setSelected(true);
    ModalDriver driver;
    QString shown;
    driver.Then("CAnimationDialog", [&](QDialog* d) {
      // Read before the new path is typed, to show that the dialog was filled from the second
      // record and not from the first one of that name.
      shown = Find<QLineEdit>(d, "animationSmdEdit")->text();
      Type(d, "animationSmdEdit", "/m/c.smd");
      Click(d, "okButton");
    });
    Click(&p.page, "editSequenceButton");
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(shown, QString("/m/b.smd"));
    QCOMPARE(world.itemLists.sequences.At(0).smdFile, std::string("/m/a.smd"));
    QCOMPARE(world.itemLists.sequences.At(1).smdFile, std::string("/m/c.smd"));
    QCOMPARE(p.Row(0), (QStringList{"walk", "/m/a.smd"}));
    QCOMPARE(p.Row(1), (QStringList{"walk", "/m/c.smd"}));
  }

  // Edit the second of three, clear its name, OK (refused), Cancel: the row keeps its name, and
  // a save and load bring back all three sequences.
  void a_cancelled_edit_after_a_refused_ok_keeps_the_sequence_and_the_saved_list() {
    // Must live until the load at the end, since the saved file lies in this folder.
    TempDir temp;
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    for (const char* name : {"a", "b", "c"})
      world.itemLists.sequences.Append(Sequence(name, std::string("/m/") + name + ".smd"));
    Page p(world);
    p.List()->topLevelItem(1)->setSelected(true);
    ModalDriver driver;
    driver.Then("CAnimationDialog", [&](QDialog* d) {
      // OK is refused for the empty name and Cancel then drops the edit. Had the refused OK
      // already written to the record, row 1 would now have no name and the saved list would carry
      // that damage.
      Type(d, "animationNameEdit", "");
      Click(d, "okButton");
      Click(d, "cancelButton");
    });
    Click(&p.page, "editSequenceButton");
    QCOMPARE(driver.Pending(), 0);
    QCOMPARE(world.prompts.Texts(), std::vector<std::string>{"All sequences must have a name"});
    QCOMPARE(p.Row(1), (QStringList{"b", "/m/b.smd"}));
    QCOMPARE(world.itemLists.sequences.At(1).name, std::string("b"));

    const QString file = QString::fromStdString(temp.File("abc.sc"));
    // One answer for the save and one for the load, used up in that order.
    p.dialogs.answers = {file, file};
    Click(&p.page, "saveButton");
    // Drops the records in memory, so the load cannot draw on them and has to read the file.
    world.itemLists.sequences.Clear();
    Click(&p.page, "loadButton");
    QCOMPARE(p.List()->topLevelItemCount(), 3);
    QCOMPARE(p.Row(2), (QStringList{"c", "/m/c.smd"}));
  }

  // Each button gives its own warning, hence the same text twice. The driver is not needed because
  // no dialog may open.
  void edit_and_remove_without_a_selection_only_warn() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 1);
    world.itemLists.sequences.Append(Sequence("walk", "/m/a.smd"));
    Page p(world);
    Click(&p.page, "editSequenceButton");
    Click(&p.page, "removeSequenceButton");
    QCOMPARE(world.prompts.Texts(),
             (std::vector<std::string>{"No items were selected!", "No items were selected!"}));
    QCOMPARE(world.prompts.prompts[1].title, std::string("Warning"));
    QCOMPARE(world.itemLists.sequences.Count(), size_t(1));
  }

  void file_dialogs_carry_the_filters_and_titles() {
    PageWorld world;
    Page p(world);
    Type(&p.page, "referenceSmdEdit", "/old/ref.smd");
    p.dialogs.answers = {QString("/new/ref.smd"), QString("/new/phys.qc")};
    Click(&p.page, "referenceBrowseButton");
    Click(&p.page, "collisionBrowseButton");
    QCOMPARE(Find<QLineEdit>(&p.page, "referenceSmdEdit")->text(), QString("/new/ref.smd"));
    QCOMPARE(Find<QLineEdit>(&p.page, "collisionFileEdit")->text(), QString("/new/phys.qc"));
    QCOMPARE(p.dialogs.asked.size(), size_t(2));
    QCOMPARE(p.dialogs.asked[0].request.filter, QString("All Files (*.smd)|*.smd|"));
    QCOMPARE(p.dialogs.asked[0].request.title, QString("Name of Reference SMD File"));
    QCOMPARE(p.dialogs.asked[0].request.proposed, QString("/old/ref.smd"));
    QCOMPARE(p.dialogs.asked[1].request.filter,
             QString("HL2 Files (*.smd,*.qc, *.qci)|*.smd;*.qc;*.qci|"));
    QCOMPARE(p.dialogs.asked[1].request.title, QString("Name of Collision SMD or QC File"));

    // With "Use Reference SMD" ticked the collision browse does nothing.
    Find<QCheckBox>(&p.page, "useReferenceForCollisionCheck")->click();
    Click(&p.page, "collisionBrowseButton");
    QCOMPARE(p.dialogs.asked.size(), size_t(2));
    QCOMPARE(QtNameFilters(p.dialogs.asked[1].request.filter),
             QStringList{"HL2 Files (*.smd,*.qc, *.qci) (*.smd *.qc *.qci)"});
    QCOMPARE(QtNameFilters("All Files (*.smd)|*.smd|"), QStringList{"All Files (*.smd)"});
  }

  void save_and_load_bring_back_the_sequences_and_fields() {
    TempDir temp;
    PageWorld world;
    // Index 2 is prop_physics, a type that leaves the sequence list usable and differs from the
    // one chosen before the load.
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kPropType, 2);
    for (const char* name : {"a", "b", "c"})
      world.itemLists.sequences.Append(Sequence(name, std::string("/m/") + name + ".smd"));
    Page p(world);
    Type(&p.page, "modelFileEdit", "props/crate.mdl");
    const QString file = QString::fromStdString(temp.File("crate.sc"));
    p.dialogs.answers = {file};
    Click(&p.page, "saveButton");
    QCOMPARE(p.dialogs.asked.back().request.filter, QString("Kilnworks CFG File (*.sc)|*.sc|"));
    QCOMPARE(p.dialogs.asked.back().request.title, QString("Name of Config File"));
    QVERIFY(p.dialogs.asked.back().save);
    // The chosen path is remembered in the project, and the load further down proposes it again.
    QCOMPARE(world.project.configFile, file.toStdString());

    // Remove one, type over the model file, then load: the saved project comes back.
    p.List()->topLevelItem(1)->setSelected(true);
    Click(&p.page, "removeSequenceButton");
    Type(&p.page, "modelFileEdit", "other.mdl");
    // Switching to prop_static also ticks the reference box and greys the list. The load therefore
    // has to restore the type and the box, which the check for an enabled list confirms.
    Find<QComboBox>(&p.page, "modelTypeCombo")->setCurrentIndex(0);
    p.dialogs.answers = {file};
    Click(&p.page, "loadButton");
    QVERIFY(!p.dialogs.asked.back().save);
    // Proposed from the remembered path; this request was recorded before the fake gave its
    // answer.
    QCOMPARE(p.dialogs.asked.back().request.proposed, file);
    QCOMPARE(Find<QLineEdit>(&p.page, "modelFileEdit")->text(), QString("props/crate.mdl"));
    QCOMPARE(Find<QComboBox>(&p.page, "modelTypeCombo")->currentText(), QString("prop_physics"));
    QVERIFY(p.W("sequenceList")->isEnabled());
    QCOMPARE(p.List()->topLevelItemCount(), 3);
    QCOMPARE(p.Row(1), (QStringList{"b", "/m/b.smd"}));
    // The removed "b" is back and nothing is doubled: the load replaces the two remaining records,
    // it does not add to them.
    QCOMPARE(world.itemLists.sequences.Count(), size_t(3));
    QVERIFY(world.prompts.prompts.empty());
  }

  void a_cancelled_save_still_stores_the_project() {
    PageWorld world;
    Page p(world);
    Type(&p.page, "modelFileEdit", "props/kept.mdl");
    Click(&p.page, "saveButton");  // nothing queued: cancelled
    // Storing happens whether or not a file is chosen, and goes to two places: the settings and
    // the document that is saved as a project file.
    QCOMPARE(world.settings.GetProfileString(settings::kKilnworks, settings::kModelFile),
             std::string("props/kept.mdl"));
    QCOMPARE(world.document.GetString("Model Compiler", "Model File", ""),
             std::string("props/kept.mdl"));
  }

  void viewer_starts_hlmv_on_the_model_and_reports_a_failure() {
    PageWorld world;
    TempDir sdk;
    sdk.Write("hlmv.exe", "");
    world.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk.str());
    world.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory,
                                      "C:\\games\\mod");
    Page p(world);
    Type(&p.page, "modelFileEdit", "props\\crate.mdl");
    Click(&p.page, "viewButton");
    QCOMPARE(world.shell.started.size(), size_t(1));
    QCOMPARE(world.shell.started[0].args,
             (std::vector<std::string>{"-game", "C:\\games\\mod",
                                       "C:\\games\\mod/models/props\\crate.mdl"}));
    QVERIFY(world.prompts.prompts.empty());

    world.shell.startResult = false;
    Click(&p.page, "viewButton");
    QCOMPARE(world.prompts.Texts(),
             (std::vector<std::string>{"Error starting " + sdk.str() + "\\hlmv.exe"}));
    QCOMPARE(world.prompts.prompts[0].title, std::string("Kilnworks"));
  }

  void viewer_without_hlmv_opens_the_model_in_the_own_view() {
    PageWorld world;
    TempDir sdk;  // no hlmv.exe in it
    world.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk.str());
    world.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, sdk.str());
    Page p(world);
    Type(&p.page, "modelFileEdit", "props/crate.mdl");
    Click(&p.page, "viewButton");
    QVERIFY(world.shell.started.empty());
    QVERIFY(world.prompts.prompts.empty());
    QWidget* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ModelViewWindow") view = w;
    QVERIFY(view);
    QVERIFY(view->windowTitle().startsWith("crate.mdl"));
    view->close();
  }

  void material_directory_comes_only_from_the_material_page() {
    PageWorld world;
    Page p(world);
    // The field is read-only for the user, so this call is the way in. It updates the field and
    // the project together, without a separate store.
    p.page.SetMaterialDirectory("props/wood");
    QCOMPARE(Find<QLineEdit>(&p.page, "materialDirectoryEdit")->text(), QString("props/wood"));
    QCOMPARE(world.project.materialDirectory, std::string("props/wood"));
  }

  void help_buttons_open_their_dialogs() {
    PageWorld world;
    Page p(world);
    ModalDriver driver;
    driver.Then("CMaterialPathHelpDialog", [](QDialog* d) { Click(d, "okButton"); });
    driver.Then("CCollisionHelpDialog", [](QDialog* d) { Click(d, "okButton"); });
    Click(&p.page, "materialHelpButton");
    Click(&p.page, "collisionHelpButton");
    QCOMPARE(driver.seen, (QStringList{"Material Path Help", "Collision Model Help"}));
  }
};

}  // namespace kw::test

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(kw::test::ModelPageTest)
#include "ModelPageTest.moc"
