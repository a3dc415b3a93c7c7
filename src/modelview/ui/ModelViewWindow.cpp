#include "modelview/ui/ModelViewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "modelview/GameTextures.h"
#include "modelview/ui/ModelViewWidget.h"

namespace kw {
namespace {

QCheckBox* Check(const char* text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

ModelViewWindow::ModelViewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), textures_(std::make_shared<CheckerTextures>()) {
  setObjectName("ModelViewWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Model View");
  resize(1100, 700);
  BuildControls();
}

ModelViewWindow::~ModelViewWindow() = default;

void ModelViewWindow::SetGameFolder(const std::string& gameFolder) {
  gameFolder_ = gameFolder;
  if (gameFolder.empty())
    textures_ = std::make_shared<CheckerTextures>();
  else
    textures_ = std::make_shared<GameTextures>(gameFolder);
}

void ModelViewWindow::BuildControls() {
  view_ = new ModelViewWidget(this);
  connect(view_, &ModelViewWidget::TexturesArrived, this, [this](int found) {
    if (!scene_ || gameFolder_.empty()) return;
    const int wanted = static_cast<int>(scene_->MaterialNames().size());
    textureStatus_ = QString("Textures: %1 of %2 found in the game folder").arg(found).arg(wanted);
    if (found < wanted) textureStatus_ += ", a checker stands in for the rest";
    ShowStatus();
  });
  auto* panel = new QWidget(this);
  panel->setFixedWidth(260);
  auto* side = new QVBoxLayout(panel);

  auto* modelBox = new QGroupBox("Model", panel);
  auto* modelForm = new QFormLayout(modelBox);
  skinCombo_ = new QComboBox(modelBox);
  skinCombo_->setObjectName("skinCombo");
  lodCombo_ = new QComboBox(modelBox);
  lodCombo_->setObjectName("lodCombo");
  modelForm->addRow("Skin:", skinCombo_);
  modelForm->addRow("Level of detail:", lodCombo_);
  side->addWidget(modelBox);

  bodyGroupBox_ = new QGroupBox("Body groups", panel);
  bodyGroupBox_->setObjectName("bodyGroupBox");
  new QFormLayout(bodyGroupBox_);
  side->addWidget(bodyGroupBox_);

  auto* playBox = new QGroupBox("Sequence", panel);
  auto* play = new QVBoxLayout(playBox);
  sequenceCombo_ = new QComboBox(playBox);
  sequenceCombo_->setObjectName("sequenceCombo");
  play->addWidget(sequenceCombo_);
  auto* row = new QHBoxLayout();
  playButton_ = new QPushButton("Play", playBox);
  playButton_->setObjectName("playButton");
  speedSpin_ = new QDoubleSpinBox(playBox);
  speedSpin_->setObjectName("speedSpin");
  speedSpin_->setRange(0.05, 8.0);
  speedSpin_->setSingleStep(0.25);
  speedSpin_->setValue(1.0);
  speedSpin_->setSuffix(" x");
  speedSpin_->setToolTip("Playback speed");
  row->addWidget(playButton_);
  row->addWidget(speedSpin_);
  play->addLayout(row);
  frameSlider_ = new QSlider(Qt::Horizontal, playBox);
  frameSlider_->setObjectName("frameSlider");
  frameLabel_ = new QLabel(playBox);
  frameLabel_->setObjectName("frameLabel");
  play->addWidget(frameSlider_);
  play->addWidget(frameLabel_);
  side->addWidget(playBox);

  auto* overlayBox = new QGroupBox("Show", panel);
  auto* overlays = new QVBoxLayout(overlayBox);
  wireframeCheck_ = Check("Wireframe", "wireframeCheck", overlayBox);
  normalsCheck_ = Check("Normals", "normalsCheck", overlayBox);
  bonesCheck_ = Check("Bones with names", "bonesCheck", overlayBox);
  attachmentsCheck_ = Check("Attachments", "attachmentsCheck", overlayBox);
  hitboxesCheck_ = Check("Hit boxes", "hitboxesCheck", overlayBox);
  collisionCheck_ = Check("Collision model", "collisionCheck", overlayBox);
  for (QCheckBox* box : {wireframeCheck_, normalsCheck_, bonesCheck_, attachmentsCheck_,
                         hitboxesCheck_, collisionCheck_}) {
    overlays->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &ModelViewWindow::OverlaysChanged);
  }
  auto* frameButton = new QPushButton("Frame model", overlayBox);
  frameButton->setObjectName("frameModelButton");
  overlays->addWidget(frameButton);
  side->addWidget(overlayBox);

  statusLabel_ = new QLabel(panel);
  statusLabel_->setObjectName("statusLabel");
  statusLabel_->setWordWrap(true);
  side->addWidget(statusLabel_);
  side->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(panel);

  timer_ = new QTimer(this);
  timer_->setInterval(15);
  connect(timer_, &QTimer::timeout, this, &ModelViewWindow::Tick);
  connect(playButton_, &QPushButton::clicked, this, &ModelViewWindow::TogglePlay);
  connect(frameButton, &QPushButton::clicked, view_, &ModelViewWidget::FrameModel);
  connect(skinCombo_, &QComboBox::currentIndexChanged, this, &ModelViewWindow::ChoicesChanged);
  connect(lodCombo_, &QComboBox::currentIndexChanged, this, &ModelViewWindow::ChoicesChanged);
  connect(sequenceCombo_, &QComboBox::currentIndexChanged, this, &ModelViewWindow::SequenceChosen);
  connect(frameSlider_, &QSlider::valueChanged, this, &ModelViewWindow::FrameChosen);
}

bool ModelViewWindow::Open(const QString& mdlPath) {
  timer_->stop();
  scene_.reset();
  view_->SetScene(nullptr, {});
  setWindowTitle(QFileInfo(mdlPath).fileName() + " - Model View");
  Result<ModelScene> scene = ModelScene::Open(mdlPath.toStdString());
  if (!scene) {
    statusLabel_->setText(QString::fromStdString(scene.error()));
    FillChoices();
    return false;
  }
  scene_ = std::move(*scene);
  FillChoices();
  textureStatus_ = gameFolder_.empty() ? QString(
                                             "Textures: no game folder is configured, a "
                                             "checker stands in for every material")
                                       : QString("Textures: reading...");
  view_->SetScene(&*scene_, textures_);
  ShowStatus();
  return true;
}

void ModelViewWindow::FillChoices() {
  filling_ = true;
  skinCombo_->clear();
  lodCombo_->clear();
  sequenceCombo_->clear();
  for (QComboBox* combo : bodyGroupCombos_) delete combo;
  bodyGroupCombos_.clear();
  auto* form = static_cast<QFormLayout*>(bodyGroupBox_->layout());
  while (form->rowCount() > 0) form->removeRow(0);
  if (scene_) {
    for (int s = 0; s < scene_->SkinFamilies(); ++s) skinCombo_->addItem(QString::number(s));
    for (int l = 0; l < scene_->Levels(); ++l) lodCombo_->addItem(QString::number(l));
    for (size_t p = 0; p < scene_->BodyGroups().size(); ++p) {
      const BodyGroupInfo& group = scene_->BodyGroups()[p];
      auto* combo = new QComboBox(bodyGroupBox_);
      combo->setObjectName(QString("bodyGroupCombo%1").arg(p));
      for (const std::string& model : group.models) combo->addItem(QString::fromStdString(model));
      connect(combo, &QComboBox::currentIndexChanged, this, &ModelViewWindow::ChoicesChanged);
      form->addRow(QString::fromStdString(group.name) + ":", combo);
      bodyGroupCombos_.push_back(combo);
    }
    sequenceCombo_->addItem("(bind pose)");
    for (const SequenceInfo& s : scene_->Sequences())
      sequenceCombo_->addItem(QString::fromStdString(s.name));
  }
  bodyGroupBox_->setVisible(!bodyGroupCombos_.empty());
  frameSlider_->setRange(0, 0);
  frameLabel_->clear();
  playButton_->setEnabled(false);
  filling_ = false;
}

void ModelViewWindow::ChoicesChanged() {
  if (filling_ || !scene_) return;
  SceneChoices choices;
  choices.skin = std::max(0, skinCombo_->currentIndex());
  choices.lod = std::max(0, lodCombo_->currentIndex());
  for (QComboBox* combo : bodyGroupCombos_)
    choices.bodyGroups.push_back(std::max(0, combo->currentIndex()));
  scene_->SetChoices(choices);
  view_->GeometryChanged();
  ShowStatus();
}

void ModelViewWindow::SequenceChosen(int index) {
  if (filling_ || !scene_) return;
  const int sequence = index - 1;  // entry 0 is the bind pose
  timer_->stop();
  playButton_->setText("Play");
  playhead_ = 0.0;
  scene_->SetFrame(sequence, 0);
  const int frames =
      sequence >= 0 ? scene_->Sequences()[static_cast<size_t>(sequence)].frameCount : 1;
  filling_ = true;
  frameSlider_->setRange(0, frames - 1);
  frameSlider_->setValue(0);
  filling_ = false;
  playButton_->setEnabled(sequence >= 0 && frames > 1);
  frameLabel_->setText(sequence >= 0 ? QString("Frame 0 of %1").arg(frames) : QString());
  view_->PoseChanged();
  ShowStatus();
}

void ModelViewWindow::FrameChosen(int frame) {
  if (filling_ || !scene_ || scene_->SequenceShown() < 0) return;
  if (!advancing_) playhead_ = frame;
  scene_->SetFrame(scene_->SequenceShown(), frame);
  frameLabel_->setText(
      QString("Frame %1 of %2")
          .arg(frame)
          .arg(scene_->Sequences()[static_cast<size_t>(scene_->SequenceShown())].frameCount));
  view_->PoseChanged();
}

void ModelViewWindow::TogglePlay() {
  if (timer_->isActive()) {
    timer_->stop();
    playButton_->setText("Play");
    return;
  }
  clock_.start();
  timer_->start();
  playButton_->setText("Pause");
}

void ModelViewWindow::Tick() {
  Advance(static_cast<double>(clock_.restart()) / 1000.0);
}

void ModelViewWindow::Advance(double seconds) {
  if (!scene_ || scene_->SequenceShown() < 0) return;
  const SequenceInfo& s = scene_->Sequences()[static_cast<size_t>(scene_->SequenceShown())];
  const double next = std::fmod(playhead_ + seconds * s.fps * speedSpin_->value(), s.frameCount);
  // The slider poses through FrameChosen, which must not round the playhead down to its frame.
  advancing_ = true;
  frameSlider_->setValue(static_cast<int>(next));
  advancing_ = false;
  playhead_ = next;
}

void ModelViewWindow::OverlaysChanged() {
  OverlayChoice choice;
  choice.wireframe = wireframeCheck_->isChecked();
  choice.normals = normalsCheck_->isChecked();
  choice.bones = bonesCheck_->isChecked();
  choice.attachments = attachmentsCheck_->isChecked();
  choice.hitboxes = hitboxesCheck_->isChecked();
  choice.collision = collisionCheck_->isChecked();
  view_->SetOverlays(choice);
}

void ModelViewWindow::ShowStatus() {
  if (!scene_) return;
  QString text = QString("%1 triangles, %2 bones")
                     .arg(scene_->Geometry().indices.size() / 3)
                     .arg(scene_->Bones().size());
  if (!scene_->Collision()) collisionCheck_->setToolTip("The model has no collision model");
  for (const std::string& problem : scene_->Problems())
    text += "\n" + QString::fromStdString(problem);
  text += "\n" + textureStatus_;
  statusLabel_->setText(text);
}

ModelViewWindow* OpenModelView(const QString& mdlPath, QWidget* parent,
                               const std::string& gameFolder) {
  auto* window = new ModelViewWindow(parent);
  window->SetGameFolder(gameFolder);
  window->Open(mdlPath);
  window->show();
  return window;
}

}  // namespace kw
