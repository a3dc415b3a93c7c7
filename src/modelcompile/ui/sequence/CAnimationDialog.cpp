// The sequence dialog: its fields, the SMD browse, and the commands and events pages.
#include "modelcompile/ui/sequence/CAnimationDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "modelcompile/ui/sequence/EventListPage.h"
#include "modelcompile/ui/sequence/SequenceCommandListPage.h"
#include "uikit/FileDialogs.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

QLineEdit* MakeEdit(const QString& text, const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setAcceptDrops(false);
  return edit;
}

}  // namespace

CAnimationDialog::CAnimationDialog(Prompts& prompts, FileDialogs& fileDialogs,
                                   SequenceItem& sequence, QWidget* parent)
    : ItemDialogBase(prompts, "Sequence/Animation Options", "CAnimationDialog", parent),
      fileDialogs_(fileDialogs),
      sequence_(sequence) {
  SequenceFields fields = SequenceFieldsOf(sequence);
  BuildFields(fields);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pageTabs");
  commandsPage_ = new SequenceCommandListPage(prompts, fields.commands, tabs_);
  eventsPage_ = new EventListPage(prompts, fields.events, tabs_);
  tabs_->addTab(commandsPage_, "Sequence Commands");
  tabs_->addTab(eventsPage_, "Events");
  body()->addWidget(tabs_);
}

void CAnimationDialog::BuildFields(const SequenceFields& fields) {
  auto* top = new QFormLayout;
  name_ = MakeEdit(Q(fields.name), "animationNameEdit", this);
  fps_ = MakeEdit(Q(fields.fps), "fpsEdit", this);
  top->addRow("Animation Name", name_);
  top->addRow("FPS", fps_);
  body()->addLayout(top);
  loop_ = new QCheckBox("Loop Animation", this);
  loop_->setObjectName("loopCheck");
  loop_->setChecked(fields.loop);
  body()->addWidget(loop_);

  auto* smdGroup = new QGroupBox("Animation SMD", this);
  smd_ = MakeEdit(Q(fields.smdFile), "animationSmdEdit", smdGroup);
  QAbstractButton* browse = MakeImageButton("IDB_OPEN", "animationSmdBrowseButton", smdGroup);
  auto* smdRow = new QHBoxLayout(smdGroup);
  smdRow->addWidget(smd_, 1);
  smdRow->addWidget(browse);
  body()->addWidget(smdGroup);
  connect(browse, &QAbstractButton::clicked, this, &CAnimationDialog::Browse);

  auto* activityGroup = new QGroupBox("Activity", this);
  activity_ = new QComboBox(activityGroup);
  activity_->setObjectName("activityCombo");
  activity_->setEditable(true);
  activity_->setInsertPolicy(QComboBox::NoInsert);
  activity_->addItems({"ACT_IDLE", "ACT_RUN", "ACT_WALK", "ACT_JUMP"});
  activity_->setEditText(Q(fields.activity));
  strength_ = MakeEdit(Q(fields.strength), "strengthEdit", activityGroup);
  auto* activityForm = new QFormLayout(activityGroup);
  activityForm->addRow("Name", activity_);
  activityForm->addRow("Strength", strength_);

  auto* rotateGroup = new QGroupBox("Rotate", this);
  rotate_ = new QComboBox(rotateGroup);
  rotate_->setObjectName("rotateCombo");
  rotate_->addItems({"NONE", "RZ"});
  rotate_->setCurrentIndex(fields.rotate == 0 || fields.rotate == 1 ? fields.rotate : -1);
  amount_ = MakeEdit(Q(fields.amount), "rotateAmountEdit", rotateGroup);
  auto* rotateForm = new QFormLayout(rotateGroup);
  rotateForm->addRow("Direction", rotate_);
  rotateForm->addRow("Amount", amount_);

  auto* groups = new QHBoxLayout;
  groups->addWidget(activityGroup);
  groups->addWidget(rotateGroup);
  body()->addLayout(groups);

  auto* note = new QLabel(
      "The only three items required for each sequence are the name, SMD and FPS.\n Use the "
      "other options only if you know what you are doing. ",
      this);
  note->setObjectName("requiredNote");
  note->setTextFormat(Qt::PlainText);
  body()->addWidget(note);
}

void CAnimationDialog::Browse() {
  FileDialogRequest request{"All Files (*.smd)|*.smd|", "Name of Animation SMD File",
                            ProposedName(smd_->text())};
  if (std::optional<QString> chosen = fileDialogs_.OpenFile(this, request)) smd_->setText(*chosen);
}

std::optional<ItemProblem> CAnimationDialog::TakeFields() {
  SequenceFields fields;
  fields.name = S(name_->text());
  fields.smdFile = S(smd_->text());
  fields.activity = S(activity_->currentText());
  fields.strength = S(strength_->text());
  fields.loop = loop_->isChecked();
  fields.rotate = rotate_->currentIndex() < 0 ? sequence_.rotate : rotate_->currentIndex();
  fields.amount = S(amount_->text());
  fields.fps = S(fps_->text());
  fields.commands = commandsPage_->Commands();
  fields.events = eventsPage_->Events();
  return ApplySequenceFields(fields, sequence_);
}

}  // namespace kw
