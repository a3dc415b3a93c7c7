#include "modelview/ui/ModelViewWidget.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include "modelview/RenderImage.h"
#include "modelview/ui/OverlayLabels.h"

namespace kw {

ModelViewWidget::ModelViewWidget(QWidget* parent) : QOpenGLWidget(parent) {
  setObjectName("modelView");
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setMinimumSize(320, 240);
  setFocusPolicy(Qt::StrongFocus);
  labels_ = new OverlayLabels(
      this, [this]() -> const OrbitCamera& { return camera_; },
      [this]() -> const std::vector<OverlayLabel>& { return overlay_.labels; });
}

void ModelViewWidget::resizeEvent(QResizeEvent* event) {
  QOpenGLWidget::resizeEvent(event);
  labels_->setGeometry(rect());
}

ModelViewWidget::~ModelViewWidget() {
  ReleaseGl();
}

void ModelViewWidget::ReleaseGl() {
  if (!renderer_ || !context()) return;
  makeCurrent();
  renderer_->Release();
  renderer_.reset();
  doneCurrent();
}

void ModelViewWidget::SetScene(const ModelScene* scene, TextureProvider* textures) {
  scene_ = scene;
  textures_ = textures;
  frameOnPaint_ = framesOnOpen_;
  GeometryChanged();
}

void ModelViewWidget::GeometryChanged() {
  geometryDirty_ = poseDirty_ = overlayDirty_ = true;
  update();
}

void ModelViewWidget::PoseChanged() {
  poseDirty_ = overlayDirty_ = true;
  update();
}

void ModelViewWidget::SetOverlays(const OverlayChoice& choice) {
  overlays_ = choice;
  overlayDirty_ = true;
  update();
}

void ModelViewWidget::FrameModel() {
  if (scene_)
    camera_.Frame(scene_->PosedBounds(),
                  static_cast<float>(width()) / static_cast<float>(std::max(height(), 1)));
  update();
  emit CameraMoved();
}

void ModelViewWidget::initializeGL() {
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ModelViewWidget::ReleaseGl,
          Qt::UniqueConnection);
  QOpenGLContext* gl = context();
  std::string missing;
  if (!gl_.Load(
          [gl](const char* name) { return reinterpret_cast<void*>(gl->getProcAddress(name)); },
          &missing)) {
    glProblem_ = "OpenGL 3.3 is not available: " + missing + " is missing";
    return;
  }
  renderer_ = std::make_unique<SceneRenderer>(gl_);
  if (Status s = renderer_->Init(); !s) {
    glProblem_ = s.error();
    renderer_.reset();
    return;
  }
  geometryDirty_ = poseDirty_ = overlayDirty_ = true;
}

void ModelViewWidget::UploadIfNeeded() {
  if (!scene_) {
    if (geometryDirty_) renderer_->SetGeometry(SceneGeometry(), {});
    geometryDirty_ = poseDirty_ = overlayDirty_ = false;
    overlay_ = Overlay();
    return;
  }
  if (geometryDirty_) {
    CheckerTextures checker;
    renderer_->SetGeometry(scene_->Geometry(),
                           SceneTextures(*scene_, textures_ ? *textures_ : checker));
    geometryDirty_ = false;
  }
  if (poseDirty_) {
    renderer_->SetPose(scene_->Posed());
    poseDirty_ = false;
  }
  if (overlayDirty_) {
    overlay_ = scene_->Overlays(overlays_);
    renderer_->SetOverlay(overlay_.lines);
    overlayDirty_ = false;
  }
}

void ModelViewWidget::paintGL() {
  if (!renderer_) return;
  if (frameOnPaint_ && scene_) {
    FrameModel();
    frameOnPaint_ = false;
  }
  UploadIfNeeded();
  const qreal ratio = devicePixelRatioF();
  DrawOptions options;
  options.wireframe = overlays_.wireframe;
  renderer_->Draw(camera_, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio),
                  options);
  labels_->update();
}

void ModelViewWidget::mousePressEvent(QMouseEvent* event) {
  lastMouse_ = event->position().toPoint();
}

void ModelViewWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QPoint d = at - lastMouse_;
  lastMouse_ = at;
  const Qt::MouseButtons buttons = event->buttons();
  const bool pan = (buttons & (Qt::RightButton | Qt::MiddleButton)) ||
                   ((buttons & Qt::LeftButton) && (event->modifiers() & Qt::ShiftModifier));
  if (pan)
    camera_.Pan(static_cast<float>(d.x()), static_cast<float>(d.y()), static_cast<float>(height()));
  else if (buttons & Qt::LeftButton)
    camera_.Orbit(static_cast<float>(d.x()), static_cast<float>(d.y()));
  else
    return;
  update();
  emit CameraMoved();
}

void ModelViewWidget::wheelEvent(QWheelEvent* event) {
  camera_.Zoom(static_cast<float>(event->angleDelta().y()) / 120.0f);
  update();
  emit CameraMoved();
}

}  // namespace kw
