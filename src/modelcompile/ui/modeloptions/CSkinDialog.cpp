// The skin item dialog with its two notes and the drop on its field.
#include "modelcompile/ui/modeloptions/CSkinDialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

#include "uikit/PageWidgets.h"

namespace kw {

CSkinDialog::CSkinDialog(Prompts& prompts, const std::string& skin, QWidget* parent)
    : ItemDialogBase(prompts, "Skin Dialog", "CSkinDialog", parent), skin_(skin) {
  setAcceptDrops(true);
  auto* group = new QGroupBox("Skin", this);
  edit_ = new QLineEdit(Q(skin), group);
  edit_->setObjectName("skinEdit");
  edit_->setAcceptDrops(false);
  auto* column = new QVBoxLayout(group);
  column->addWidget(edit_);
  body()->addWidget(group);
  for (const char* note :
       {"This only handles models with one texture. If you model has more then one texture you "
        "will need to create a qc file",
        "The first entry should be the existing texture. Subsiquent entries should be the new "
        "skins"}) {
    auto* label = new QLabel(note, this);
    label->setWordWrap(true);
    body()->addWidget(label);
  }
}

void CSkinDialog::HandleDrop(const QStringList& files, const QPoint& pointInDialog) {
  if (!files.isEmpty() && DropHits(edit_, this, pointInDialog)) edit_->setText(files.front());
}

void CSkinDialog::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CSkinDialog::dropEvent(QDropEvent* event) {
  HandleDrop(DroppedFiles(event->mimeData()), event->position().toPoint());
  event->acceptProposedAction();
}

std::optional<ItemProblem> CSkinDialog::TakeFields() {
  skin_ = S(edit_->text());
  return CheckSkin(skin_);
}

}  // namespace kw
