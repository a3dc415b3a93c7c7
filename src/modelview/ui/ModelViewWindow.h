// ModelViewWindow: modeless window showing one compiled model in the 3-D view, with its skin
// family, level of detail and body-group choices, sequence playback (play, frame slider,
// speed) and the overlays (wireframe, normals, bones, attachments, hit boxes, collision model).
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelview/ModelScene.h"
#include "modelview/TextureProvider.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace kw {

class ModelViewWidget;

class ModelViewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ModelViewWindow(QWidget* parent = nullptr);
  ~ModelViewWindow() override;

  // Opens the model; false (the reason shown in the window) when it cannot be read.
  bool Open(const QString& mdlPath);
  // Where base textures are looked for from the next Open (empty: the checker).
  void SetGameFolder(const std::string& gameFolder);
  ModelViewWidget* View() const { return view_; }
  const ModelScene* Scene() const { return scene_ ? &*scene_ : nullptr; }
  // One step of playback as the timer makes it, `seconds` after the last.
  void Advance(double seconds);

 private:
  void BuildControls();
  void FillChoices();
  void ChoicesChanged();
  void SequenceChosen(int index);
  void FrameChosen(int frame);
  void TogglePlay();
  void Tick();
  void OverlaysChanged();
  void ShowStatus();

  std::optional<ModelScene> scene_;
  std::shared_ptr<TextureProvider> textures_;
  std::string gameFolder_;
  QString textureStatus_;
  ModelViewWidget* view_ = nullptr;
  QComboBox* skinCombo_ = nullptr;
  QComboBox* lodCombo_ = nullptr;
  QWidget* bodyGroupBox_ = nullptr;
  std::vector<QComboBox*> bodyGroupCombos_;
  QComboBox* sequenceCombo_ = nullptr;
  QPushButton* playButton_ = nullptr;
  QSlider* frameSlider_ = nullptr;
  QLabel* frameLabel_ = nullptr;
  QDoubleSpinBox* speedSpin_ = nullptr;
  QCheckBox* wireframeCheck_ = nullptr;
  QCheckBox* normalsCheck_ = nullptr;
  QCheckBox* bonesCheck_ = nullptr;
  QCheckBox* attachmentsCheck_ = nullptr;
  QCheckBox* hitboxesCheck_ = nullptr;
  QCheckBox* collisionCheck_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  double playhead_ = 0.0;  // frames into the sequence
  bool filling_ = false;
  bool advancing_ = false;  // the slider is moved by playback
};

// Opens a view window on the model (deleted when closed); the window is shown even when the
// model cannot be read, with the reason. Base textures come from `gameFolder` (empty: the
// checker for every material).
ModelViewWindow* OpenModelView(const QString& mdlPath, QWidget* parent,
                               const std::string& gameFolder = {});

}  // namespace kw
