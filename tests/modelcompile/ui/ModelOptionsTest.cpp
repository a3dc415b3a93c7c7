// The model options dialog: its fields in their formats, OK and Cancel, the tab it opens on, the
// list tabs that change their lists at once, and the value reaching the QC.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "modelcompile/QcGenerator.h"
#include "modelcompile/ui/modeloptions/CModelOptionsDialog.h"
#include "support/TempDir.h"

namespace kw::test {

class ModelOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void fields_show_two_decimals_and_ok_reads_them_as_strtod_does() {
    PageWorld world;
    ScriptedFileDialogs files;
    CModelOptionsDialog dialog(world.modelOptions, world.itemLists, world.settings, world.prompts,
                               files);
    QCOMPARE(dialog.windowTitle(), QString("Model Options"));
    QCOMPARE(Find<QLineEdit>(&dialog, "scaleEdit")->text(), QString("1.00"));
    QCOMPARE(Find<QLineEdit>(&dialog, "massEdit")->text(), QString("100.00"));
    QCOMPARE(Find<QLineEdit>(&dialog, "surfacePropEdit")->text(), QString("metal"));
    QCOMPARE(Find<QLineEdit>(&dialog, "propPhysicsTypeEdit")->text(), QString("metal.small"));
    Type(&dialog, "scaleEdit", "abc");
    Type(&dialog, "massEdit", "12.5kg");
    Type(&dialog, "surfacePropEdit", "wood");
    Click(&dialog, "okButton");
    QCOMPARE(world.modelOptions.scale, 0.0);
    QCOMPARE(world.modelOptions.mass, 12.5);
    QCOMPARE(world.modelOptions.surfaceProp, std::string("wood"));

    // The QC then carries the scale as 0.00.
    TempDir temp;
    world.project.modelFile = "props/crate.mdl";
    world.project.referenceSmd = temp.File("crate.smd");
    world.project.modelType = ModelType::PropStatic;
    world.project.useReferenceForSequences = true;
    world.project.useReferenceForCollision = true;
    world.project.materialDirectory = "props";
    ModelCompileContext context{world.project,  world.modelOptions, world.itemLists,
                                world.settings, world.document,     world.prompts};
    std::string qcPath;
    QVERIFY(GenerateQc(context, qcPath));
    QVERIFY(ReadFile(qcPath).find("$scale 0.00\r\n") != std::string::npos);
  }

  // After the LOD editor closes, the focus is back on the list's Add button; Enter then is the
  // options dialog's OK, not a click that opens the editor again.
  void enter_after_the_lod_editor_closes_is_ok_not_add_again() {
    PageWorld world;
    ScriptedFileDialogs files;
    ModalDriver driver;
    CModelOptionsDialog dialog(world.modelOptions, world.itemLists, world.settings, world.prompts,
                               files);
    auto* lods = Find<QWidget>(&dialog, "LodListPage");
    Find<QTabWidget>(&dialog, "listTabs")->setCurrentWidget(lods);
    auto* add = Find<QPushButton>(lods, "addButton");
    driver.Then("CModelOptionsDialog", [add](QDialog*) {
      add->setFocus();
      QMetaObject::invokeMethod(add, &QAbstractButton::click, Qt::QueuedConnection);
    });
    driver.Then("CLodDialog", [](QDialog* d) { d->reject(); });
    driver.Then("CModelOptionsDialog", [](QDialog* d) {
      QMetaObject::invokeMethod(
          d, [d] { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return); },
          Qt::QueuedConnection);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(driver.seen, (QStringList{"Model Options", "Lod Dialog", "Model Options"}));
    QCOMPARE(world.itemLists.lods.Count(), size_t(0));
  }

  void cancel_leaves_the_options_and_keeps_list_changes() {
    PageWorld world;
    ScriptedFileDialogs files;
    ModalDriver driver;
    CModelOptionsDialog dialog(world.modelOptions, world.itemLists, world.settings, world.prompts,
                               files);
    Type(&dialog, "scaleEdit", "2");
    driver.Then("CAttachmentDialog", [](QDialog* d) {
      Type(d, "attachmentEdit", "eyes");
      Type(d, "boneEdit", "head");
      Click(d, "okButton");
    });
    Click(Find<QWidget>(&dialog, "AttachmentListPage"), "addButton");
    QCOMPARE(driver.Pending(), 0);
    Click(&dialog, "cancelButton");
    QCOMPARE(world.modelOptions.scale, 1.0);
    QCOMPARE(world.itemLists.attachments.Count(), size_t(1));
    QCOMPARE(world.itemLists.attachments.At(0).name, std::string("eyes"));
  }

  void opens_on_the_tab_the_main_window_kept() {
    const std::pair<int, QString> cases[] = {
        {0, "Attachments"}, {2, "LOD's"}, {4, "Additional Commands"}, {9, "Attachments"}};
    for (const auto& [stored, tab] : cases) {
      PageWorld world;
      ScriptedFileDialogs files;
      world.settings.WriteProfileInt(settings::kKilnworks, settings::kTabSelect, stored);
      CModelOptionsDialog dialog(world.modelOptions, world.itemLists, world.settings, world.prompts,
                                 files);
      auto* tabs = Find<QTabWidget>(&dialog, "listTabs");
      QCOMPARE(tabs->count(), 5);
      QCOMPARE(tabs->tabText(tabs->currentIndex()), tab);
      QCOMPARE(world.settings.GetProfileInt(settings::kKilnworks, settings::kTabSelect, -1),
               stored);
    }
  }

  void list_tabs_show_the_lists_as_they_are() {
    PageWorld world;
    ScriptedFileDialogs files;
    world.itemLists.lods.Append(LodItem{"/m/lod1.smd", "20"});
    world.itemLists.extraCommands.Append("$origin 0 0 1");
    CModelOptionsDialog dialog(world.modelOptions, world.itemLists, world.settings, world.prompts,
                               files);
    auto* lodList = Find<QTreeWidget>(Find<QWidget>(&dialog, "LodListPage"), "itemList");
    QCOMPARE(lodList->topLevelItem(0)->text(1), QString("20"));
    QCOMPARE(lodList->headerItem()->text(0), QString("SMD File"));
    auto* commandList = Find<QTreeWidget>(Find<QWidget>(&dialog, "QcCommandListPage"), "itemList");
    QCOMPARE(commandList->topLevelItem(0)->text(0), QString("$origin 0 0 1"));
  }

  void help_buttons_open_the_two_help_dialogs() {
    PageWorld world;
    ScriptedFileDialogs files;
    ModalDriver driver;
    CModelOptionsDialog dialog(world.modelOptions, world.itemLists, world.settings, world.prompts,
                               files);
    QString surfaceText;
    driver.Then("CSurfacePropHelpDialog", [&](QDialog* d) {
      surfaceText = Find<QPlainTextEdit>(d, "helpText")->toPlainText();
      Click(d, "okButton");
    });
    driver.Then("CPropPhysicsHelpDialog", [](QDialog* d) { Click(d, "okButton"); });
    Click(&dialog, "surfacePropHelpButton");
    Click(&dialog, "propPhysicsHelpButton");
    QCOMPARE(driver.seen, (QStringList{"Surface Prop Help", "Prop_Physics types help"}));
    QVERIFY(surfaceText.startsWith("Set this to the material type of the model\nStandard"));
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::ModelOptionsTest)
#include "ModelOptionsTest.moc"
