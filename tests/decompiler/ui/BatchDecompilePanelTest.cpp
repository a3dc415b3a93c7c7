// The Model Decompile page's folder/archive panel on the offscreen platform: a row per model
// with its verdict, the bar, each model in a folder of its own, a failing model among good
// ones, and Stop.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "decompiler/ui/BatchDecompilePanel.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

test::ModelDescription Model(const std::string& mesh) {
  test::ModelDescription d;
  d.textures = {{"skin"}};
  test::MdlMesh m;
  m.vertices = {test::MakeVertex({0, 0, 0}), test::MakeVertex({1, 0, 0}),
                test::MakeVertex({0, 1, 0})};
  m.triangles = {{0, 1, 2}};
  d.bodyParts = {test::MdlBodyPart{.models = {test::MdlModel{.name = mesh, .meshes = {m}}}}};
  return d;
}

struct PanelWorld {
  test::TempDir dir;
  test::RecordingPrompts prompts;
  std::string output = dir.File("out");
  BatchDecompilePanel panel{prompts, [this] { return output; }, [] { return 0; }};
  template <class T>
  T* Find(const char* name) {
    return panel.findChild<T*>(name);
  }
  // The verdict column of a row by the model's name.
  QString VerdictOf(const QString& model) {
    auto* table = Find<QTableWidget>("batchTable");
    for (int row = 0; row < table->rowCount(); ++row)
      if (table->item(row, 0)->text() == model) return table->item(row, 1)->text();
    return "(no row)";
  }
};

}  // namespace

class BatchDecompilePanelTest : public QObject {
  Q_OBJECT
 private slots:
  void showsARowPerModelWithItsVerdict() {
    PanelWorld world;
    test::WriteModel(Model("alpha"), world.dir.File("game/models/props"), "a");
    test::WriteModel(Model("beta"), world.dir.File("game/models/props"), "b");
    test::WriteModel(Model("gamma"), world.dir.File("game/models/other"), "c");
    std::filesystem::remove(world.dir.File("game/models/props/b.dx90.vtx"));
    world.panel.show();
    world.Find<QLineEdit>("batchSourceEdit")
        ->setText(QString::fromStdString(world.dir.File("game")));
    world.Find<QLineEdit>("batchFilterEdit")->setText("models/props/*");
    QSignalSpy finished(&world.panel, &BatchDecompilePanel::JobFinished);
    auto* start = world.Find<QPushButton>("batchStartButton");
    start->click();
    QVERIFY(world.panel.JobRunning());
    QCOMPARE(start->text(), QString("Stop"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);  // one model failed
    QCOMPARE(start->text(), QString("Decompile All"));

    auto* table = world.Find<QTableWidget>("batchTable");
    QCOMPARE(table->rowCount(), 2);  // the filter left models/other out
    QCOMPARE(world.VerdictOf("models/props/a.mdl"), QString("decompiled"));
    QVERIFY2(world.VerdictOf("models/props/b.mdl").startsWith("FAILED: the meshes were missing"),
             qPrintable(world.VerdictOf("models/props/b.mdl")));
    auto* bar = world.Find<QProgressBar>("batchProgress");
    QCOMPARE(bar->value(), 2);
    QCOMPARE(bar->maximum(), 2);
    QCOMPARE(bar->text(), QString("2 of 2 models"));
    QVERIFY(std::filesystem::exists(world.dir.File("out/models/props/a/alpha.smd")));
    QVERIFY(std::filesystem::exists(world.dir.File("out/models/props/a/hollowcast.qc")));
    QVERIFY(!std::filesystem::exists(world.dir.File("out/models/other")));
  }

  void anEmptySourceStartsNothing() {
    PanelWorld world;
    world.Find<QPushButton>("batchStartButton")->click();
    QVERIFY(!world.panel.JobRunning());
    QCOMPARE(world.Find<QTableWidget>("batchTable")->rowCount(), 0);
    // Nothing listed yet: the bar counts no model (it said "0 of 1 models").
    QCOMPARE(world.Find<QProgressBar>("batchProgress")->text(), QString());
  }
};

}  // namespace kw

QTEST_MAIN(kw::BatchDecompilePanelTest)
#include "BatchDecompilePanelTest.moc"
