// The LOD item dialog: browse, drop on the SMD field, and the two required fields.
#include "modelcompile/ui/modeloptions/CLodDialog.h"

#include <QAbstractButton>
#include <QDoubleValidator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QVBoxLayout>

#include "uikit/FileDialogs.h"
#include "uikit/PageWidgets.h"

namespace kw {

CLodDialog::CLodDialog(Prompts& prompts, FileDialogs& fileDialogs, const LodItem& item,
                       QWidget* parent)
    : ItemDialogBase(prompts, "Lod Dialog", "CLodDialog", parent),
      fileDialogs_(fileDialogs),
      item_(item) {
  setAcceptDrops(true);
  auto* fileGroup = new QGroupBox("LOD SMD File", this);
  smd_ = new QLineEdit(Q(item.smdFile), fileGroup);
  smd_->setObjectName("lodSmdEdit");
  smd_->setAcceptDrops(false);
  smd_->setMinimumWidth(420);  // room for a path, not a few letters of it
  QAbstractButton* browse = MakeImageButton("IDB_OPEN", "lodBrowseButton", fileGroup);
  auto* fileRow = new QHBoxLayout(fileGroup);
  fileRow->addWidget(smd_, 1);
  fileRow->addWidget(browse);
  body()->addWidget(fileGroup);

  auto* distanceGroup = new QGroupBox("Activation Distance", this);
  distance_ = new QLineEdit(Q(item.distance), distanceGroup);
  distance_->setObjectName("distanceEdit");
  distance_->setAcceptDrops(false);
  // studiomdl reads the distance as a number: a field that takes "abc" only fails at compile.
  auto* number = new QDoubleValidator(0.0, 1.0e9, 3, distance_);
  number->setNotation(QDoubleValidator::StandardNotation);
  QLocale plain = QLocale::c();
  plain.setNumberOptions(QLocale::RejectGroupSeparator);
  number->setLocale(plain);
  distance_->setValidator(number);
  auto* distanceRow = new QHBoxLayout(distanceGroup);
  distanceRow->addWidget(distance_);
  body()->addWidget(distanceGroup);
  connect(browse, &QAbstractButton::clicked, this, &CLodDialog::Browse);
}

void CLodDialog::Browse() {
  FileDialogRequest request{"All Files (*.smd)|*.smd|", "Name of LOD SMD File",
                            ProposedName(smd_->text())};
  if (std::optional<QString> chosen = fileDialogs_.OpenFile(this, request)) smd_->setText(*chosen);
}

void CLodDialog::HandleDrop(const QStringList& files, const QPoint& pointInDialog) {
  if (!files.isEmpty() && DropHits(smd_, this, pointInDialog)) smd_->setText(files.front());
}

void CLodDialog::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CLodDialog::dropEvent(QDropEvent* event) {
  HandleDrop(DroppedFiles(event->mimeData()), event->position().toPoint());
  event->acceptProposedAction();
}

std::optional<ItemProblem> CLodDialog::TakeFields() {
  item_.smdFile = S(smd_->text());
  item_.distance = S(distance_->text());
  return CheckLod(item_);
}

}  // namespace kw
