#include "modelview/ui/ModelCompareWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QTimer>
#include <cmath>

#include "modelview/GameTextures.h"
#include "modelview/ui/ModelViewWidget.h"

namespace kw {

ModelCompareWindow::ModelCompareWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("ModelCompareWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Round Trip View");
  resize(1280, 720);
  BuildControls();
}

ModelCompareWindow::~ModelCompareWindow() = default;

void ModelCompareWindow::BuildControls() {
  auto* grid = new QGridLayout(this);
  for (int side = 0; side < 2; ++side) {
    titles_[static_cast<size_t>(side)] = new QLabel(this);
    titles_[static_cast<size_t>(side)]->setObjectName(side == 0 ? "originalTitle" : "rebuiltTitle");
    titles_[static_cast<size_t>(side)]->setWordWrap(true);
    auto* view = new ModelViewWidget(this);
    view->setObjectName(side == 0 ? "originalView" : "rebuiltView");
    view->SetFramesOnOpen(side == 0);  // the rebuilt view takes the original's camera
    views_[static_cast<size_t>(side)] = view;
    connect(view, &ModelViewWidget::CameraMoved, this, [this, side] { FollowCamera(side); });
    grid->addWidget(titles_[static_cast<size_t>(side)], 0, side);
    grid->addWidget(view, 1, side);
  }
  grid->setRowStretch(1, 1);

  auto* controls = new QHBoxLayout();
  sequenceCombo_ = new QComboBox(this);
  sequenceCombo_->setObjectName("sequenceCombo");
  playButton_ = new QPushButton("Play", this);
  playButton_->setObjectName("playButton");
  frameSlider_ = new QSlider(Qt::Horizontal, this);
  frameSlider_->setObjectName("frameSlider");
  speedSpin_ = new QDoubleSpinBox(this);
  speedSpin_->setObjectName("speedSpin");
  speedSpin_->setRange(0.05, 8.0);
  speedSpin_->setSingleStep(0.25);
  speedSpin_->setValue(1.0);
  speedSpin_->setSuffix(" x");
  wireframeCheck_ = new QCheckBox("Wireframe", this);
  wireframeCheck_->setObjectName("wireframeCheck");
  bonesCheck_ = new QCheckBox("Bones with names", this);
  bonesCheck_->setObjectName("bonesCheck");
  controls->addWidget(sequenceCombo_);
  controls->addWidget(playButton_);
  controls->addWidget(frameSlider_, 1);
  controls->addWidget(speedSpin_);
  controls->addWidget(wireframeCheck_);
  controls->addWidget(bonesCheck_);
  grid->addLayout(controls, 2, 0, 1, 2);
  highlightLabel_ = new QLabel(this);
  highlightLabel_->setObjectName("highlightLabel");
  highlightLabel_->setWordWrap(true);
  highlightLabel_->hide();
  grid->addWidget(highlightLabel_, 3, 0, 1, 2);

  timer_ = new QTimer(this);
  timer_->setInterval(15);
  connect(timer_, &QTimer::timeout, this,
          [this] { Advance(static_cast<double>(clock_.restart()) / 1000.0); });
  connect(playButton_, &QPushButton::clicked, this, &ModelCompareWindow::TogglePlay);
  connect(sequenceCombo_, &QComboBox::currentIndexChanged, this,
          &ModelCompareWindow::SequenceChosen);
  connect(frameSlider_, &QSlider::valueChanged, this, &ModelCompareWindow::FrameChosen);
  connect(wireframeCheck_, &QCheckBox::toggled, this, &ModelCompareWindow::OverlaysChanged);
  connect(bonesCheck_, &QCheckBox::toggled, this, &ModelCompareWindow::OverlaysChanged);
}

const ModelScene* ModelCompareWindow::Scene(int side) const {
  const std::optional<ModelScene>& scene = scenes_[static_cast<size_t>(side)];
  return scene ? &*scene : nullptr;
}

bool ModelCompareWindow::Open(const QString& original, const QString& rebuilt) {
  bool both = true;
  const std::array<QString, 2> paths{original, rebuilt};
  for (size_t side = 0; side < 2; ++side) {
    Result<ModelScene> scene = ModelScene::Open(paths[side].toStdString());
    QString title = (side == 0 ? "Original: " : "Rebuilt: ") + QFileInfo(paths[side]).fileName();
    if (scene) {
      scenes_[side] = std::move(*scene);
      views_[side]->SetScene(&*scenes_[side], textures_);
    } else {
      scenes_[side].reset();
      views_[side]->SetScene(nullptr, {});
      title += "\n" + QString::fromStdString(scene.error());
      both = false;
    }
    titles_[side]->setText(title);
  }
  filling_ = true;
  sequenceCombo_->clear();
  sequenceCombo_->addItem("(bind pose)");
  if (scenes_[0])
    for (const SequenceInfo& s : scenes_[0]->Sequences())
      sequenceCombo_->addItem(QString::fromStdString(s.name));
  frameSlider_->setRange(0, 0);
  playButton_->setEnabled(false);
  filling_ = false;
  OverlaysChanged();
  return both;
}

void ModelCompareWindow::SetGameFolder(const std::string& gameFolder) {
  if (gameFolder.empty())
    textures_ = std::make_shared<CheckerTextures>();
  else
    textures_ = std::make_shared<GameTextures>(gameFolder);
}

void ModelCompareWindow::SetHighlights(const ComparisonHighlights& highlights) {
  highlights_ = highlights;
  QStringList bones, parts;
  for (const std::string& bone : highlights.bones) bones << QString::fromStdString(bone);
  for (const HighlightedModel& m : highlights.models)
    parts << QString::fromStdString(m.bodyPart) +
                 (m.model >= 0 ? QString(" model %1").arg(m.model + 1) : QString());
  QStringList lines;
  if (!bones.isEmpty()) lines << "Bones that differ (magenta): " + bones.join(", ");
  if (!parts.isEmpty()) lines << "Body parts that differ (amber): " + parts.join(", ");
  highlightLabel_->setText(lines.join("\n"));
  highlightLabel_->setVisible(!lines.isEmpty());
  OverlaysChanged();
}

// The original's sequence shown, and the rebuilt model's of the same name (-1: the bind pose).
int ModelCompareWindow::SequenceOf(int side) const {
  const int chosen = sequenceCombo_->currentIndex() - 1;
  if (chosen < 0 || !scenes_[0] || !scenes_[static_cast<size_t>(side)]) return -1;
  if (side == 0) return chosen;
  return scenes_[1]->SequenceIndex(scenes_[0]->Sequences()[static_cast<size_t>(chosen)].name);
}

void ModelCompareWindow::SequenceChosen(int) {
  if (filling_) return;
  timer_->stop();
  playButton_->setText("Play");
  playhead_ = 0.0;
  const int sequence = SequenceOf(0);
  const int frames =
      sequence >= 0 ? scenes_[0]->Sequences()[static_cast<size_t>(sequence)].frameCount : 1;
  filling_ = true;
  frameSlider_->setRange(0, frames - 1);
  frameSlider_->setValue(0);
  filling_ = false;
  playButton_->setEnabled(frames > 1);
  FrameChosen(0);
}

void ModelCompareWindow::FrameChosen(int frame) {
  if (filling_) return;
  if (!advancing_) playhead_ = frame;
  for (int side = 0; side < 2; ++side) {
    std::optional<ModelScene>& scene = scenes_[static_cast<size_t>(side)];
    if (!scene) continue;
    scene->SetFrame(SequenceOf(side), frame);
    views_[static_cast<size_t>(side)]->PoseChanged();
  }
}

void ModelCompareWindow::TogglePlay() {
  if (timer_->isActive()) {
    timer_->stop();
    playButton_->setText("Play");
    return;
  }
  clock_.start();
  timer_->start();
  playButton_->setText("Pause");
}

void ModelCompareWindow::Advance(double seconds) {
  const int sequence = SequenceOf(0);
  if (sequence < 0) return;
  const SequenceInfo& s = scenes_[0]->Sequences()[static_cast<size_t>(sequence)];
  const double next = std::fmod(playhead_ + seconds * s.fps * speedSpin_->value(), s.frameCount);
  // The slider poses through FrameChosen, which must not round the playhead down to its frame.
  advancing_ = true;
  frameSlider_->setValue(static_cast<int>(next));
  advancing_ = false;
  playhead_ = next;
}

void ModelCompareWindow::OverlaysChanged() {
  OverlayChoice choice;
  choice.wireframe = wireframeCheck_->isChecked();
  choice.bones = bonesCheck_->isChecked();
  choice.highlightedBones = highlights_.bones;
  choice.highlightedModels = highlights_.models;
  for (ModelViewWidget* view : views_) view->SetOverlays(choice);
}

void ModelCompareWindow::FollowCamera(int from) {
  ModelViewWidget* other = views_[static_cast<size_t>(1 - from)];
  other->Camera() = views_[static_cast<size_t>(from)]->Camera();
  other->update();
}

ModelCompareWindow* OpenModelComparison(const QString& original, const QString& rebuilt,
                                        const ComparisonHighlights& highlights, QWidget* parent,
                                        const std::string& gameFolder) {
  auto* window = new ModelCompareWindow(parent);
  window->SetGameFolder(gameFolder);
  window->Open(original, rebuilt);
  window->SetHighlights(highlights);
  window->show();
  return window;
}

}  // namespace kw
