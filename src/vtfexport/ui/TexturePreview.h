// TexturePreview: a child widget of the VTF Export page showing the texture: the frame, face,
// mip level and channel the person picks, alpha over a checkerboard, the header facts beside;
// an animated texture plays. Pictures are decoded on a worker thread, from textures kept by
// file identity and time; the widget never waits for one.
#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>

#include "vtfexport/TexturePictures.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTimer;

namespace kw {

// The picture itself: the image fitted into the widget over a checkerboard.
class TexturePictureView : public QWidget {
  Q_OBJECT
 public:
  explicit TexturePictureView(QWidget* parent = nullptr);
  void SetPicture(QImage picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

class TexturePreview : public QWidget {
  Q_OBJECT
 public:
  explicit TexturePreview(QWidget* parent = nullptr);
  ~TexturePreview() override;

  // Shows the texture at path (a .vtf, or a .vmt's $basetexture); an empty path clears.
  void SetFile(const QString& path);
  // The mip level shown (the page's export level).
  void SetMip(int mip);
  // Waits for nothing: true while a picture is being made (for tests).
  bool Busy() const { return pending_ > 0; }
  const QImage& picture() const;
  QString facts() const;

 signals:
  void PictureShown();

 private:
  void Request();
  void Show(uint64_t generation, const QString& facts, QImage picture, int frames, int faces,
            int mips);

  std::shared_ptr<TextureCache> cache_;
  QString path_;
  int mip_ = 0;
  uint64_t generation_ = 0;
  std::atomic<int> pending_{0};
  TexturePictureView* view_ = nullptr;
  QLabel* facts_ = nullptr;
  QSpinBox* frame_ = nullptr;
  QSpinBox* face_ = nullptr;
  QComboBox* channel_ = nullptr;
  QCheckBox* play_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace kw
