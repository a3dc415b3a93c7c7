// The compile-mode container: the "Compile Mode" setting, drops handed to the visible page, the
// settings stored on close and the "StudioMdl Options" dialog.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "PageTestSupport.h"
#include "common/SettingsKeys.h"
#include "modelcompile/StudiomdlFlags.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "modelcompile/ui/container/ModelCompileTab.h"
#include "qccompile/ui/QcCompilePage.h"

namespace kw::test {

class ContainerTest : public QObject {
  Q_OBJECT

 private:
  // Gives the widget's centre in the coordinates of the page passed in, which is the form
  // HandleDrop takes its point in. The named widget must be a descendant of that page, as mapTo
  // requires.
  static QPoint CentreIn(QWidget* page, const char* name) {
    auto* widget = Find<QWidget>(page, name);
    return widget->mapTo(page, widget->rect().center());
  }

 private slots:
  void compile_mode_selects_the_page_and_drops_go_to_the_visible_one() {
    PageWorld world;
    world.settings.WriteProfileInt(settings::kKilnworks, settings::kCompileMode, 1);
    ModelCompileTab container(world.modelContext);
    container.resize(900, 760);
    container.show();
    QCoreApplication::processEvents();
    auto* tabs = Find<QTabWidget>(&container, "compileModeTabs");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QString("Compile Model"));
    QCOMPARE(tabs->tabText(1), QString("Compile w/Existing QC"));
    QCOMPARE(container.CompileMode(), 1);
    QVERIFY(container.qcPage()->isVisible());
    QVERIFY(!container.modelPage()->isVisible());

    container.HandleDrop({"/q/a.qc", "/q/b.qc"}, CentreIn(&container, "qcFileEdit"));
    QCOMPARE(Find<QLineEdit>(container.qcPage(), "qcFileEdit")->text(), QString("/q/a.qc"));

    tabs->setCurrentIndex(0);
    container.HandleDrop({"/m/ref.smd"}, CentreIn(&container, "referenceSmdEdit"));
    QCOMPARE(Find<QLineEdit>(container.modelPage(), "referenceSmdEdit")->text(),
             QString("/m/ref.smd"));
    QCOMPARE(Find<QLineEdit>(container.qcPage(), "qcFileEdit")->text(), QString("/q/a.qc"));
  }

  void store_writes_the_mode_the_project_and_the_qc_file() {
    PageWorld world;
    ModelCompileTab container(world.modelContext);
    QCOMPARE(container.CompileMode(), 0);
    Type(container.modelPage(), "modelFileEdit", "props/box.mdl");
    Type(container.qcPage(), "qcFileEdit", "/q/box.qc");
    container.SelectCompileMode(1);
    container.StoreSettings();
    QCOMPARE(world.settings.GetProfileInt(settings::kKilnworks, settings::kCompileMode, -1), 1);
    QCOMPARE(world.settings.GetProfileString(settings::kKilnworks, settings::kModelFile),
             std::string("props/box.mdl"));
    QCOMPARE(world.settings.GetProfileString(settings::kKilnworks, settings::kQcFile),
             std::string("/q/box.qc"));
  }

  void studiomdl_options_ok_writes_the_eleven_bits_and_escape_changes_nothing() {
    PageWorld world;
    world.modelOptions.studiomdlFlags = kStudiomdlPerf | 0x4000;  // a bit outside the table
    ModelCompileTab container(world.modelContext);
    ModalDriver driver;
    bool perfShown = false, fullCollideShown = true;
    driver.Then("CStudiomdlOptionsDialog", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("StudioMdl Options"));
      QCOMPARE(d->findChildren<QCheckBox*>().size(), qsizetype(11));
      Find<QCheckBox>(d, "noPerforceCheck")->setChecked(true);
      perfShown = Find<QCheckBox>(d, "perfCheck")->isChecked();
      fullCollideShown = Find<QCheckBox>(d, "fullCollideCheck")->isChecked();
      Find<QCheckBox>(d, "perfCheck")->setChecked(false);
      Find<QCheckBox>(d, "dumpHitBoxesCheck")->setChecked(true);
      Find<QCheckBox>(d, "reverseNormalsCheck")->setChecked(true);
      Click(d, "okButton");
    });
    Click(&container, "studiomdlOptionsButton");
    QCOMPARE(driver.Pending(), 0);
    QVERIFY(perfShown);
    QVERIFY(!fullCollideShown);
    QCOMPARE(world.modelOptions.studiomdlFlags,
             0x4000 | kStudiomdlDumpHitBoxes | kStudiomdlReverseNormals | kStudiomdlNoPerforce);

    driver.Then("CStudiomdlOptionsDialog", [&](QDialog* d) {
      Find<QCheckBox>(d, "flipTrianglesCheck")->setChecked(true);
      d->reject();
    });
    Click(&container, "studiomdlOptionsButton");
    QCOMPARE(world.modelOptions.studiomdlFlags,
             0x4000 | kStudiomdlDumpHitBoxes | kStudiomdlReverseNormals | kStudiomdlNoPerforce);
  }

  void material_directory_reaches_the_model_page() {
    PageWorld world;
    ModelCompileTab container(world.modelContext);
    container.SetMaterialDirectory("props/metal");
    QCOMPARE(Find<QLineEdit>(container.modelPage(), "materialDirectoryEdit")->text(),
             QString("props/metal"));
  }
};

}  // namespace kw::test

QTEST_MAIN(kw::test::ContainerTest)
#include "ContainerTest.moc"
