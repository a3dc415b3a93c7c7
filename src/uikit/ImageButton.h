// ImageButton: a button whose caption is a picture resource name ("IDB_OPEN"). It shows the
// picture named caption + "U" when up, focused or disabled and caption + "D" while pressed, and
// takes the picture's size.
#pragma once

#include <QAbstractButton>
#include <QSvgRenderer>

namespace kw {

class ImageButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ImageButton(const QString& resourceName, QWidget* parent = nullptr);

  const QString& resourceName() const { return resourceName_; }
  // Shows the pictures of another resource name in the same place and size (Compile becomes
  // Stop while a job runs).
  void SetPictures(const QString& resourceName);
  // False when either picture is missing from the resources.
  bool picturesLoaded() const { return up_.isValid() && down_.isValid(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString resourceName_;
  QSvgRenderer up_;
  QSvgRenderer down_;
};

// ":/images/<name>.svg", the resource path of a picture.
QString PicturePath(const QString& name);

// What a button showing the picture does, in a few words ("Browse for a file"); every button
// starts with it as its tooltip, and a page names the field where it can say more.
QString PictureToolTip(const QString& resourceName);

}  // namespace kw
