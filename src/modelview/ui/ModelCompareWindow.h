// ModelCompareWindow: modeless window showing two compiled models side by side in step — the
// original and the one rebuilt from its decompile: one camera (moving either view moves both),
// one sequence and frame (the rebuilt model's sequence of the same name), the same overlays, and
// the bones and body-part models a comparison reports drawn in the highlight colour in both.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelview/DiffHighlights.h"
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

class ModelCompareWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ModelCompareWindow(QWidget* parent = nullptr);
  ~ModelCompareWindow() override;

  // False when either model cannot be read (the reason shown under its view).
  bool Open(const QString& original, const QString& rebuilt);
  void SetHighlights(const ComparisonHighlights& highlights);
  // Where base textures are looked for from the next Open (empty: the checker).
  void SetGameFolder(const std::string& gameFolder);

  ModelViewWidget* View(int side) const { return views_[static_cast<size_t>(side)]; }
  const ModelScene* Scene(int side) const;
  void Advance(double seconds);

 private:
  void BuildControls();
  void SequenceChosen(int index);
  void FrameChosen(int frame);
  void TogglePlay();
  void OverlaysChanged();
  void FollowCamera(int from);
  int SequenceOf(int side) const;

  std::array<std::optional<ModelScene>, 2> scenes_;
  std::array<ModelViewWidget*, 2> views_{};
  std::array<QLabel*, 2> titles_{};
  QLabel* highlightLabel_ = nullptr;  // what the comparison reports, in words
  std::shared_ptr<TextureProvider> textures_ = std::make_shared<CheckerTextures>();
  ComparisonHighlights highlights_;
  QComboBox* sequenceCombo_ = nullptr;
  QPushButton* playButton_ = nullptr;
  QSlider* frameSlider_ = nullptr;
  QDoubleSpinBox* speedSpin_ = nullptr;
  QCheckBox* wireframeCheck_ = nullptr;
  QCheckBox* bonesCheck_ = nullptr;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  double playhead_ = 0.0;
  bool filling_ = false;
  bool advancing_ = false;  // the slider is moved by playback
};

ModelCompareWindow* OpenModelComparison(const QString& original, const QString& rebuilt,
                                        const ComparisonHighlights& highlights, QWidget* parent,
                                        const std::string& gameFolder = {});

}  // namespace kw
