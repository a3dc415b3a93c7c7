// The worker reads (or finds) the texture, decodes one image and its channel view and hands a
// QImage back through a queued call on the application; a newer request makes an older result
// stale, and a result for a widget that is gone is dropped on the window's thread.
#include "vtfexport/ui/TexturePreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "textures/PixelDecode.h"
#include "vtfexport/VtfFacts.h"

namespace kw {

namespace {

constexpr int kCheckSize = 8;
constexpr int kFramesPerSecond = 10;

QImage ToQImage(const vtf::RgbaImage& image) {
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height),
             QImage::Format_RGBA8888);
  for (uint32_t y = 0; y < image.height; ++y) {
    std::memcpy(out.scanLine(static_cast<int>(y)),
                image.pixels.data() + uint64_t{y} * image.width * 4, uint64_t{image.width} * 4);
  }
  return out;
}

QString FactsText(const vtf::VtfInfo& info) {
  QStringList lines;
  for (const std::string& line : VtfFactLines(info)) {
    if (line.rfind("resource:", 0) == 0 || line.rfind("crc:", 0) == 0) continue;
    lines << QString::fromStdString(line);
  }
  return lines.join('\n');
}

}  // namespace

TexturePictureView::TexturePictureView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(160, 160);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TexturePictureView::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void TexturePictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (picture_.isNull()) return;
  QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  // Small textures are shown whole pixels large rather than blurred.
  if (picture_.width() <= width() && picture_.height() <= height()) {
    int scale = std::max(1, std::min(width() / picture_.width(), height() / picture_.height()));
    fitted = picture_.size() * scale;
  }
  QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  for (int y = target.top(); y < target.bottom(); y += kCheckSize) {
    for (int x = target.left(); x < target.right(); x += kCheckSize) {
      bool dark = ((x - target.left()) / kCheckSize + (y - target.top()) / kCheckSize) % 2;
      QRect cell = QRect(x, y, kCheckSize, kCheckSize).intersected(target);
      painter.fillRect(cell, dark ? QColor(150, 150, 150) : QColor(210, 210, 210));
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, fitted.width() < picture_.width());
  painter.drawImage(target, picture_);
}

TexturePreview::TexturePreview(QWidget* parent)
    : QWidget(parent), cache_(std::make_shared<TextureCache>()) {
  setObjectName("texturePreview");
  view_ = new TexturePictureView(this);
  view_->setObjectName("texturePictureView");
  facts_ = new QLabel(this);
  facts_->setObjectName("textureFactsLabel");
  facts_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  frame_ = new QSpinBox(this);
  frame_->setObjectName("previewFrameSpin");
  face_ = new QSpinBox(this);
  face_->setObjectName("previewFaceSpin");
  channel_ = new QComboBox(this);
  channel_->setObjectName("previewChannelCombo");
  channel_->addItems({"RGBA", "R", "G", "B", "A"});
  play_ = new QCheckBox("Play", this);
  play_->setObjectName("previewPlayCheck");
  timer_ = new QTimer(this);
  timer_->setInterval(1000 / kFramesPerSecond);

  auto* controls = new QGridLayout;
  controls->addWidget(new QLabel("Frame:", this), 0, 0);
  controls->addWidget(frame_, 0, 1);
  controls->addWidget(play_, 0, 2);
  controls->addWidget(new QLabel("Face:", this), 1, 0);
  controls->addWidget(face_, 1, 1);
  controls->addWidget(new QLabel("Channel:", this), 2, 0);
  controls->addWidget(channel_, 2, 1);
  auto* side = new QVBoxLayout;
  side->addLayout(controls);
  side->addWidget(facts_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(side);

  connect(frame_, &QSpinBox::valueChanged, this, [this] { Request(); });
  connect(face_, &QSpinBox::valueChanged, this, [this] { Request(); });
  connect(channel_, &QComboBox::currentIndexChanged, this, [this] { Request(); });
  connect(play_, &QCheckBox::toggled, this,
          [this](bool on) { on ? timer_->start() : timer_->stop(); });
  connect(timer_, &QTimer::timeout, this, [this] {
    // The next frame once the last one is shown, so that a slow picture never piles requests.
    if (pending_ == 0)
      frame_->setValue(frame_->value() >= frame_->maximum() ? 0 : frame_->value() + 1);
  });
  SetFile({});
}

TexturePreview::~TexturePreview() = default;

const QImage& TexturePreview::picture() const {
  return view_->picture();
}

QString TexturePreview::facts() const {
  return facts_->text();
}

void TexturePreview::SetFile(const QString& path) {
  if (path == path_ && !path.isEmpty()) return;
  path_ = path;
  frame_->setValue(0);
  face_->setValue(0);
  Request();
}

void TexturePreview::SetMip(int mip) {
  mip_ = mip;
  Request();
}

void TexturePreview::Request() {
  const uint64_t generation = ++generation_;
  if (path_.isEmpty()) {
    Show(generation, "No texture", {}, 1, 1, 1);
    return;
  }
  ++pending_;
  QPointer<TexturePreview> self(this);
  std::shared_ptr<TextureCache> cache = cache_;
  std::string path = path_.toStdString();
  vtf::ImageIndex index{static_cast<uint32_t>(mip_), static_cast<uint32_t>(frame_->value()),
                        static_cast<uint32_t>(face_->value()), 0};
  auto channel = static_cast<PictureChannel>(channel_->currentIndex());
  QThreadPool::globalInstance()->start([self, cache, path, index, channel, generation] {
    QString facts;
    QImage picture;
    int frames = 1, faces = 1, mips = 1;
    Result<std::shared_ptr<const vtf::VtfTexture>> texture = cache->Get(path);
    if (!texture) {
      facts = QString::fromStdString(texture.error());
    } else {
      const vtf::VtfInfo& info = (*texture)->info;
      frames = static_cast<int>(info.frames);
      faces = static_cast<int>(info.faces);
      mips = static_cast<int>(info.mipCount);
      facts = FactsText(info);
      vtf::ImageIndex shown = index;
      shown.mip = std::min(shown.mip, info.mipCount - 1);
      shown.frame = std::min(shown.frame, info.frames - 1);
      shown.face = std::min(shown.face, info.faces - 1);
      Result<vtf::RgbaImage> image = vtf::DecodeImage(**texture, shown);
      if (image) {
        picture = ToQImage(ChannelView(*image, channel));
      } else {
        facts += "\n" + QString::fromStdString(image.error());
      }
    }
    QMetaObject::invokeMethod(qApp, [self, generation, facts, picture, frames, faces, mips] {
      if (!self) return;
      --self->pending_;
      self->Show(generation, facts, picture, frames, faces, mips);
    });
  });
}

void TexturePreview::Show(uint64_t generation, const QString& facts, QImage picture, int frames,
                          int faces, int mips) {
  if (generation != generation_) return;  // a newer picture is on its way
  facts_->setText(facts);
  frame_->blockSignals(true);
  face_->blockSignals(true);
  frame_->setMaximum(frames - 1);
  face_->setMaximum(faces - 1);
  frame_->blockSignals(false);
  face_->blockSignals(false);
  play_->setEnabled(frames > 1);
  if (frames <= 1) play_->setChecked(false);
  (void)mips;
  view_->SetPicture(std::move(picture));
  emit PictureShown();
}

}  // namespace kw
