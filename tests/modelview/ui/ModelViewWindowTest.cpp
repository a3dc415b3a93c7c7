// The view window's controls drive the scene: body-group and skin choices rebuild the triangles,
// the sequence list and frame slider pose the bones, playback steps by the sequence's rate and
// the speed, and a model that cannot be read leaves the window open with the reason.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QThreadPool>
#include <QtTest>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "modelview/ui/ModelCompareWindow.h"
#include "modelview/ui/ModelViewWidget.h"
#include "modelview/ui/ModelViewWindow.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

test::MdlModel Triangle(const char* name, float z) {
  test::MdlMesh mesh;
  for (Vec3f p : {Vec3f{0, 0, z}, Vec3f{4, 0, z}, Vec3f{0, 0, z + 4}})
    mesh.vertices.push_back(test::MakeVertex(p, {0, -1, 0}, 0, 0, {{1, 1.0f}}));
  mesh.triangles = {{0, 1, 2}};
  test::MdlModel model;
  model.name = name;
  model.meshes = {mesh};
  return model;
}

// Two models in one body part (at z 0 and z 10), on bone 1, which a 20-frame sequence at 10
// frames a second carries up by one unit a frame.
test::ModelDescription Described() {
  test::ModelDescription d;
  test::MdlBone child;
  child.name = "lift";
  child.parent = 0;
  d.bones.push_back(child);
  test::MdlBodyPart part;
  part.name = "shape";
  part.models = {Triangle("low", 0), Triangle("high", 10)};
  d.bodyParts = {part};
  d.textures = {test::MdlTexture{}};
  test::MdlAnimation lift;
  lift.name = "lift";
  lift.fps = 10;
  lift.frameCount = 20;
  test::MdlBoneAnim up;
  up.bone = 1;
  std::vector<int16_t> perFrame;
  for (int16_t f = 0; f < 20; ++f) perFrame.push_back(f);
  up.positionStreams = test::MdlAxisStreams{std::nullopt, std::nullopt, test::StreamOf(perFrame)};
  lift.data.bones = {up};
  d.animations = {lift};
  test::MdlSequence sequence;
  sequence.label = "lift";
  d.sequences = {sequence};
  return d;
}

}  // namespace

// Finds the texture of material "found" only; holds every answer for material "held" until
// Release, as a slow disk or a large archive would.
class HeldTextures : public TextureProvider {
 public:
  std::optional<TextureImage> BaseTexture(const std::string& material,
                                          const std::vector<std::string>&) override {
    if (material == "held") {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return release_; });
    }
    if (material != "found") return std::nullopt;
    return CheckerTexture(8, 2);
  }
  void Release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

ModelScene SceneWithMaterial(const test::TempDir& dir, const char* material) {
  test::ModelDescription d = Described();
  d.textures = {test::MdlTexture{material}};
  Result<ModelScene> scene =
      ModelScene::Open(test::WriteModel(d, dir.File(material), std::string(material)));
  if (!scene) qFatal("%s", scene.error().c_str());
  return std::move(*scene);
}

class ModelViewWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The view never waits for its textures: a provider that has not answered holds up neither
  // SetScene nor a second scene, and its late answer for the first scene is dropped.
  void TexturesComeFromAWorkerAndLateOnesAreDropped() {
    test::TempDir dir;
    const ModelScene held = SceneWithMaterial(dir, "held");
    const ModelScene found = SceneWithMaterial(dir, "found");
    auto textures = std::make_shared<HeldTextures>();
    ModelViewWidget view;
    QSignalSpy arrived(&view, &ModelViewWidget::TexturesArrived);
    view.SetScene(&held, textures);  // returns while the worker waits
    view.SetScene(&found, textures);
    QVERIFY(arrived.wait(20000));
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived.at(0).at(0).toInt(), 1);  // the second scene's material was found
    textures->Release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(arrived.size(), 1);  // the first scene's answer came too late and was dropped
  }

  void ChoicesAndPlaybackPoseTheScene() {
    test::TempDir dir;
    const std::string mdl = test::WriteModel(Described(), dir.str());
    ModelViewWindow window;
    QVERIFY(window.Open(QString::fromStdString(mdl)));
    const ModelScene* scene = window.Scene();
    QVERIFY(scene);
    QCOMPARE(scene->PosedBounds().min.z, 0.0f);

    auto* group = window.findChild<QComboBox*>("bodyGroupCombo0");
    QVERIFY(group);
    QCOMPARE(group->count(), 2);
    group->setCurrentIndex(1);
    QCOMPARE(scene->PosedBounds().min.z, 10.0f);

    auto* sequences = window.findChild<QComboBox*>("sequenceCombo");
    QCOMPARE(sequences->itemText(1), QString("lift"));
    sequences->setCurrentIndex(1);
    auto* slider = window.findChild<QSlider*>("frameSlider");
    QCOMPARE(slider->maximum(), 19);
    slider->setValue(5);
    QCOMPARE(scene->FrameShown(), 5);
    // The stream value is scaled by the bone's position scale (1): five units up.
    QCOMPARE(scene->PosedBounds().min.z, 15.0f);

    // 0.5 s at 10 frames a second and twice the speed: ten frames on, wrapping past the end.
    window.findChild<QDoubleSpinBox*>("speedSpin")->setValue(2.0);
    window.Advance(0.5);
    QCOMPARE(scene->FrameShown(), 15);
    window.Advance(0.5);
    QCOMPARE(scene->FrameShown(), 5);

    // Short steps add up: the timer's ticks are a fraction of a frame each.
    window.findChild<QDoubleSpinBox*>("speedSpin")->setValue(1.0);
    // 0.45 frames a tick, 4.5 in all: 9.5 (rounding down at each new frame would give 8).
    for (int tick = 0; tick < 10; ++tick) window.Advance(0.045);
    QCOMPARE(scene->FrameShown(), 9);

    sequences->setCurrentIndex(0);  // the bind pose again
    QCOMPARE(scene->SequenceShown(), -1);
    QCOMPARE(scene->PosedBounds().min.z, 10.0f);
  }

  void OverlaysReachTheView() {
    test::TempDir dir;
    ModelViewWindow window;
    QVERIFY(window.Open(QString::fromStdString(test::WriteModel(Described(), dir.str()))));
    window.findChild<QCheckBox*>("bonesCheck")->setChecked(true);
    window.findChild<QCheckBox*>("wireframeCheck")->setChecked(true);
    QVERIFY(window.View()->Overlays().bones);
    QVERIFY(window.View()->Overlays().wireframe);
    QVERIFY(!window.View()->Overlays().collision);
    const Overlay overlay = window.Scene()->Overlays(window.View()->Overlays());
    QCOMPARE(overlay.labels.size(), size_t{2});  // one name per bone
    QCOMPARE(overlay.labels[1].text, std::string("lift"));
  }

  // Side by side: one sequence choice and frame pose both models (the rebuilt one by name, its
  // sequence at another place), one camera, the reported bones highlighted in both.
  void ComparisonKeepsBothModelsInStep() {
    test::TempDir dir;
    test::ModelDescription rebuilt = Described();
    test::MdlSequence idle;
    idle.label = "idle";
    rebuilt.sequences.insert(rebuilt.sequences.begin(), idle);
    const std::string a = test::WriteModel(Described(), dir.str(), "original");
    const std::string b = test::WriteModel(rebuilt, dir.str(), "rebuilt");
    ModelCompareWindow window;
    QVERIFY(window.Open(QString::fromStdString(a), QString::fromStdString(b)));
    window.SetHighlights({{"lift"}});

    window.findChild<QComboBox*>("sequenceCombo")->setCurrentIndex(1);  // "lift"
    window.findChild<QSlider*>("frameSlider")->setValue(4);
    QCOMPARE(window.Scene(0)->SequenceShown(), 0);
    QCOMPARE(window.Scene(1)->SequenceShown(), 1);
    for (int side = 0; side < 2; ++side) {
      QCOMPARE(window.Scene(side)->FrameShown(), 4);
      QCOMPARE(window.Scene(side)->PosedBounds().min.z, 4.0f);
      const Overlay overlay = window.Scene(side)->Overlays(window.View(side)->Overlays());
      QCOMPARE(overlay.labels.size(), size_t{1});
      QCOMPARE(overlay.labels[0].text, std::string("lift"));
    }

    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const float before = window.View(1)->Camera().distance;
    QCoreApplication::sendEvent(window.View(1), &wheel);
    QVERIFY(window.View(1)->Camera().distance < before);
    QCOMPARE(window.View(0)->Camera().distance, window.View(1)->Camera().distance);
  }

  void AModelThatCannotBeReadLeavesTheReason() {
    test::TempDir dir;
    const std::string bad = dir.Write("broken.mdl", "IDST and nothing else");
    ModelViewWindow window;
    QVERIFY(!window.Open(QString::fromStdString(bad)));
    QVERIFY(!window.Scene());
    QVERIFY(!window.findChild<QLabel*>("statusLabel")->text().isEmpty());
    QVERIFY(!window.findChild<QPushButton*>("playButton")->isEnabled());
  }
};

}  // namespace kw

QTEST_MAIN(kw::ModelViewWindowTest)
#include "ModelViewWindowTest.moc"
