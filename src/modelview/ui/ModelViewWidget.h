// ModelViewWidget: the 3-D view of a model scene (a QOpenGLWidget on OpenGL 3.3 core). Left drag
// orbits, right or middle drag (or shift + left) pans, the wheel zooms; a new scene is framed
// whole. Bone and attachment names are painted over the picture when their overlays are on.
#pragma once

#include <QOpenGLWidget>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "modelview/ModelScene.h"
#include "modelview/OrbitCamera.h"
#include "modelview/TextureProvider.h"
#include "modelview/gl/GlApi.h"
#include "modelview/gl/SceneRenderer.h"

namespace kw {

class OverlayLabels;

class ModelViewWidget : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit ModelViewWidget(QWidget* parent = nullptr);
  ~ModelViewWidget() override;

  // The scene stays the caller's; nullptr shows nothing. The textures are asked of the provider
  // on a worker thread; the checker stands in until they come (TexturesArrived).
  void SetScene(const ModelScene* scene, std::shared_ptr<TextureProvider> textures);
  // After the scene's choices changed (new triangles) or only its pose did.
  void GeometryChanged();
  void PoseChanged();
  void SetOverlays(const OverlayChoice& choice);
  const OverlayChoice& Overlays() const { return overlays_; }

  void FrameModel();
  // Off: a new scene keeps the camera (a view that follows another's camera).
  void SetFramesOnOpen(bool frames) { framesOnOpen_ = frames; }
  OrbitCamera& Camera() { return camera_; }
  // What the last paint drew, empty before the first (for the window's status line).
  const std::string& GlProblem() const { return glProblem_; }

 signals:
  // The person moved the camera (orbit, pan, zoom) or the model was framed.
  void CameraMoved();
  // The base textures of the scene came from the worker; `found` of them were found.
  void TexturesArrived(int found);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReleaseGl();
  void UploadIfNeeded();
  void RequestTextures();
  void TakeTextures(uint64_t generation, std::vector<std::optional<TextureImage>> images);

  const ModelScene* scene_ = nullptr;
  std::shared_ptr<TextureProvider> textures_;
  std::vector<std::optional<TextureImage>> images_;  // what the worker gave, to upload
  uint64_t textureGeneration_ = 0;                   // the scene the wanted textures are of
  OrbitCamera camera_;
  OverlayChoice overlays_;
  Overlay overlay_;
  std::vector<bool> highlightedMeshes_;  // per mesh of the geometry shown
  GlApi gl_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::string glProblem_;
  bool framesOnOpen_ = true;
  bool geometryDirty_ = false, poseDirty_ = false, overlayDirty_ = false, frameOnPaint_ = false,
       texturesDirty_ = false;
  QPoint lastMouse_;
  OverlayLabels* labels_ = nullptr;
};

}  // namespace kw
