#include "modelview/ui/ModelViewWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>
#include <QThreadPool>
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

void ModelViewWidget::SetScene(const ModelScene* scene, std::shared_ptr<TextureProvider> textures) {
  scene_ = scene;
  textures_ = std::move(textures);
  frameOnPaint_ = framesOnOpen_;
  images_.clear();
  texturesDirty_ = true;
  RequestTextures();
  GeometryChanged();
}

// The provider reads and decodes files: never on the GUI thread. The answer comes back through
// the application's event queue and is dropped when the widget is gone or has another scene.
void ModelViewWidget::RequestTextures() {
  const uint64_t generation = ++textureGeneration_;
  if (!scene_ || !textures_) return;
  std::shared_ptr<TextureProvider> provider = textures_;
  std::vector<std::string> names = scene_->MaterialNames();
  std::vector<std::string> folders = scene_->MaterialFolders();
  QPointer<ModelViewWidget> self(this);
  QThreadPool::globalInstance()->start([provider, names, folders, self, generation]() {
    std::vector<std::optional<TextureImage>> images;
    images.reserve(names.size());
    for (const std::string& name : names) images.push_back(provider->BaseTexture(name, folders));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, generation, images = std::move(images)]() mutable {
          if (self) self->TakeTextures(generation, std::move(images));
        },
        Qt::QueuedConnection);
  });
}

void ModelViewWidget::TakeTextures(uint64_t generation,
                                   std::vector<std::optional<TextureImage>> images) {
  if (generation != textureGeneration_) return;
  int found = 0;
  for (const std::optional<TextureImage>& image : images) found += image ? 1 : 0;
  images_ = std::move(images);
  texturesDirty_ = true;
  update();
  emit TexturesArrived(found);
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
  geometryDirty_ = poseDirty_ = overlayDirty_ = texturesDirty_ = true;
}

void ModelViewWidget::UploadIfNeeded() {
  if (!scene_) {
    if (geometryDirty_) renderer_->SetGeometry(SceneGeometry());
    if (texturesDirty_) renderer_->SetTextures({});
    texturesDirty_ = false;
    geometryDirty_ = poseDirty_ = overlayDirty_ = false;
    overlay_ = Overlay();
    return;
  }
  if (geometryDirty_) {
    renderer_->SetGeometry(scene_->Geometry());
    geometryDirty_ = false;
  }
  if (texturesDirty_) {
    renderer_->SetTextures(images_);
    texturesDirty_ = false;
  }
  if (poseDirty_) {
    renderer_->SetPose(scene_->Posed());
    poseDirty_ = false;
  }
  if (overlayDirty_) {
    highlightedMeshes_ = HighlightedMeshes(*scene_, overlays_.highlightedModels);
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
  if (scene_) options.highlightedMeshes = highlightedMeshes_;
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
