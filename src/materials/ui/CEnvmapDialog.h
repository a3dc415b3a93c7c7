// CEnvmapDialog: modeless window of the material page.
// The "EnvMap Dialog" window holding the environment map values of the material
// page: three alpha mask boxes, contrast, saturation, tint and the specular map. Modeless, owned
// by the page for the whole run; OK, Escape and the close box only hide it.
#pragma once

#include <QDialog>
#include <QStringList>

#include "materials/MaterialSettings.h"

class QCheckBox;
class QLineEdit;

namespace kw {

class FileDialogs;
class ImageButton;

class CEnvmapDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CEnvmapDialog(QWidget* owner);

  EnvmapSettings Values() const;
  void SetValues(const EnvmapSettings& values);

  // A drop handed over by the page, the point on the screen: the specular map field takes the
  // first file when the point lies on it (edges included).
  void HandleDrop(const QStringList& files, const QPoint& globalPoint);

  // The platform's dialogs by default; tests put their own in.
  void SetFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }

  // Its centre on the centre of the widget's rectangle on the screen, its size unchanged.
  void CentreOver(const QWidget* widget);
  // False until it has been placed on the screen: before that no drop can land on it.
  bool placed() const { return placed_; }

 private:
  void BrowseSpecularMap();

  QCheckBox* diffuseAlphaMask_ = nullptr;
  QCheckBox* normalAlphaMask_ = nullptr;
  QCheckBox* selfIllumAlphaMask_ = nullptr;
  QLineEdit* contrast_ = nullptr;
  QLineEdit* saturation_ = nullptr;
  QLineEdit* tint_ = nullptr;
  QLineEdit* specularMap_ = nullptr;
  ImageButton* browse_ = nullptr;
  bool placed_ = false;
  FileDialogs* fileDialogs_;
};

}  // namespace kw
