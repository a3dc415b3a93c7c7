// The Model Decompile page's View button opens the chosen model in the model view; a model that
// cannot be read opens the view with the reason, and nothing is decompiled either way.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "decompiler/ui/DecompilePage.h"
#include "modelview/ui/ModelViewWindow.h"
#include "support/SharedPageObjects.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {

class DecompilerViewButtonTest : public QObject {
  Q_OBJECT

  static ModelViewWindow* OpenView() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* view = qobject_cast<ModelViewWindow*>(w); view && view->isVisible()) return view;
    return nullptr;
  }

 private slots:
  void ViewShowsTheChosenModel_data() {
    QTest::addColumn<bool>("readable");
    QTest::newRow("a model") << true;
    QTest::newRow("a file that is not one") << false;
  }
  void ViewShowsTheChosenModel() {
    QFETCH(bool, readable);
    test::TempDir dir;
    test::ModelDescription d;
    test::MdlMesh mesh;
    mesh.vertices = {test::MakeVertex({0, 0, 0}), test::MakeVertex({1, 0, 0}),
                     test::MakeVertex({0, 1, 0})};
    mesh.triangles = {{0, 1, 2}};
    d.bodyParts = {test::MdlBodyPart{.models = {test::MdlModel{.meshes = {mesh}}}}};
    const std::string mdl =
        readable ? test::WriteModel(d, dir.str(), "chosen") : dir.Write("chosen.mdl", "IDST");
    test::SharedPageObjects world;
    DecompilePage page(world.settings, world.prompts);
    page.show();
    page.findChild<QLineEdit*>("modelFileEdit")->setText(QString::fromStdString(mdl));
    QTest::mouseClick(page.findChild<QPushButton*>("viewModelButton"), Qt::LeftButton);
    ModelViewWindow* view = OpenView();
    QVERIFY(view);
    QVERIFY(view->windowTitle().startsWith("chosen.mdl"));
    QCOMPARE(view->Scene() != nullptr, readable);
    if (!readable) QVERIFY(!view->findChild<QLabel*>("statusLabel")->text().isEmpty());
    QVERIFY(world.prompts.prompts.empty());
    view->close();
    QApplication::processEvents();
  }
};

}  // namespace kw

QTEST_MAIN(kw::DecompilerViewButtonTest)
#include "DecompilerViewButtonTest.moc"
