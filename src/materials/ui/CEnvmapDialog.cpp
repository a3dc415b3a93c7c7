// The environment map window: its controls, the browse for the specular map and its drop.
#include "materials/ui/CEnvmapDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "materials/ui/EnvmapPicture.h"
#include "materials/ui/WrappingCheckBox.h"
#include "uikit/FileDialogs.h"
#include "uikit/ImageButton.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

// The widgets are the only store of the environment map values: SetValues fills them, Values reads
// them back, and hiding the window loses nothing. A specular map path arrives by typing, by
// BrowseSpecularMap or by HandleDrop, and each way ends in the same text field. HandleDrop and
// CentreOver both work in screen coordinates. CentreOver also sets placed_, which the page checks
// before it hands a drop over, so the window has to be centred once before drops can reach it.
constexpr const char* kImageFilter =
    "TGA Files (*.tga)|*.tga|All Supported Files|*.tga;*.jpg;*.gif;*.bmp;*.png;*.dds|";

// The edit is a child of its group and the group a child of parent, so Qt frees both; the caller
// keeps the returned pointer only to read and fill the field.
QLineEdit* FieldInGroup(QWidget* parent, QVBoxLayout* into, const QString& title,
                        const QString& name) {
  auto* group = new QGroupBox(title, parent);
  auto* edit = new QLineEdit(group);
  edit->setObjectName(name);
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(edit);
  into->addWidget(group);
  return edit;
}

}  // namespace

CEnvmapDialog::CEnvmapDialog(QWidget* owner) : QDialog(owner), fileDialogs_(&DefaultFileDialogs()) {
  setObjectName("CEnvmapDialog");
  setWindowTitle("EnvMap Dialog");
  setModal(false);

  auto* boxes = new QVBoxLayout;
  diffuseAlphaMask_ = AddWrappingCheckBox(
      this, boxes, "diffuseAlphaMaskCheck",
      "Diffuse Map Alpha Envmap Mask (Use diffuse map alpha for specular texture. If you specify "
      "a texture below, it will replace the alpha channel of the diffuse map)");
  normalAlphaMask_ = AddWrappingCheckBox(
      this, boxes, "normalAlphaMaskCheck",
      "Normal Map Alpha Envmap Mask (Use normal map alpha for specular texture. If you specify a "
      "texture below, it will replace the alpha channel of the normal map)");
  selfIllumAlphaMask_ = AddWrappingCheckBox(
      this, boxes, "selfIllumAlphaMaskCheck",
      "Selfillum Map Alpha Envmap Mask (Use illum map alpha for specular texture. If you specify "
      "a texture below, it will replace the alpha channel of the illum map)");

  auto* fields = new QVBoxLayout;
  contrast_ = FieldInGroup(this, fields, "Envmap Contrast", "envmapContrastEdit");
  saturation_ = FieldInGroup(this, fields, "Envmap Saturation", "envmapSaturationEdit");
  tint_ = FieldInGroup(this, fields, "Envmap Tint", "envmapTintEdit");

  auto* specularGroup = new QGroupBox("Specular map  (tga, jpg, gif, bmp, png, dds)", this);
  specularMap_ = new QLineEdit(specularGroup);
  specularMap_->setObjectName("specularMapEdit");
  browse_ = new ImageButton("IDB_OPEN", specularGroup);
  browse_->setObjectName("specularMapBrowseButton");
  connect(browse_, &QAbstractButton::clicked, this, &CEnvmapDialog::BrowseSpecularMap);
  auto* specularLayout = new QHBoxLayout(specularGroup);
  specularLayout->addWidget(specularMap_, 1);
  specularLayout->addWidget(browse_);

  auto* picture = new EnvmapPicture(this);
  picture->setObjectName("envmapPicture");
  auto* note = new QLabel(
      "Contrast Saturation and Tint can be a single value or three values (for RGB). Specular "
      "map will be converted to greyscale.",
      this);
  note->setObjectName("envmapNoteLabel");
  note->setWordWrap(true);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);

  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addLayout(fields, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(note, 1);
  bottom->addWidget(ok, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addLayout(top);
  layout->addWidget(specularGroup);
  layout->addLayout(bottom);
  resize(520, sizeHint().height());
}

// Text is passed on as typed, neither trimmed nor checked as a number, so "1" and "1 1 1" both go
// through as strings.
EnvmapSettings CEnvmapDialog::Values() const {
  EnvmapSettings values;
  values.diffuseAlphaMask = diffuseAlphaMask_->isChecked();
  values.normalAlphaMask = normalAlphaMask_->isChecked();
  values.selfIllumAlphaMask = selfIllumAlphaMask_->isChecked();
  values.contrast = contrast_->text().toStdString();
  values.saturation = saturation_->text().toStdString();
  values.tint = tint_->text().toStdString();
  values.specularMap = specularMap_->text().toStdString();
  return values;
}

// The mirror of Values: a new setting has to be added to both, or it is lost between a load and
// the next save.
void CEnvmapDialog::SetValues(const EnvmapSettings& values) {
  diffuseAlphaMask_->setChecked(values.diffuseAlphaMask);
  normalAlphaMask_->setChecked(values.normalAlphaMask);
  selfIllumAlphaMask_->setChecked(values.selfIllumAlphaMask);
  contrast_->setText(QString::fromStdString(values.contrast));
  saturation_->setText(QString::fromStdString(values.saturation));
  tint_->setText(QString::fromStdString(values.tint));
  specularMap_->setText(QString::fromStdString(values.specularMap));
}

void CEnvmapDialog::HandleDrop(const QStringList& files, const QPoint& globalPoint) {
  if (files.isEmpty()) return;
  if (DropHitsOnScreen(specularMap_, globalPoint)) specularMap_->setText(files.first());
}

// A null widget leaves the window where it is and placed_ unchanged.
void CEnvmapDialog::CentreOver(const QWidget* widget) {
  if (!widget) return;
  QPoint centre = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).center();
  // The frame is used because move() positions the frame, title bar included. Over a widget at
  // (100, 100) of 800 x 600 the centre is (499, 399), so a 520 x 400 frame goes to (240, 200).
  QRect frame = frameGeometry();
  frame.moveCenter(centre);
  move(frame.topLeft());
  placed_ = true;
}

void CEnvmapDialog::BrowseSpecularMap() {
  FileDialogRequest request{kImageFilter, "Name of Normal MAP TGA",
                            ProposedName(specularMap_->text())};
  if (std::optional<QString> chosen = fileDialogs_->OpenFile(this, request))
    specularMap_->setText(*chosen);
}

}  // namespace kw
