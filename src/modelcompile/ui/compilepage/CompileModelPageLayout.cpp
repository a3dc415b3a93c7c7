// The controls of the "Compile Model" page and how they are laid out.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "uikit/ElidedLabel.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

QLineEdit* MakeEdit(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setAcceptDrops(false);  // drops go to the main window, which hands them to the page
  return edit;
}

template <class W>
W* Named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

void CompileModelPage::BuildControls() {
  auto* modelGroup = new QGroupBox("Compiled Model File ", this);
  modelFile_ = MakeEdit("modelFileEdit", modelGroup);
  auto* modelLayout = new QVBoxLayout(modelGroup);
  modelLayout->addWidget(modelFile_);
  auto* modelNote = new QLabel("Path is relative to <gamedir>\\models", modelGroup);
  modelNote->setTextFormat(Qt::PlainText);
  modelLayout->addWidget(modelNote);

  auto* typeGroup = new QGroupBox("Model Type", this);
  modelType_ = Named(new QComboBox(typeGroup), "modelTypeCombo");
  for (int type = 0; type < kModelTypeCount; ++type)
    modelType_->addItem(Q(ModelTypeText(static_cast<ModelType>(type))));
  auto* typeLayout = new QVBoxLayout(typeGroup);
  typeLayout->addWidget(modelType_);
  typeLayout->addStretch();

  options_ = MakeImageButton("IDB_OPTIONS", "optionsButton", this);
  options_->setToolTip("Model options: LODs, skins, attachments, gibs and QC commands");

  auto* top = new QHBoxLayout;
  top->addWidget(modelGroup, 3);
  top->addWidget(typeGroup, 1);
  top->addWidget(options_, 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(BuildReferenceAndSequences(), 1);
  layout->addWidget(BuildCollisionAndMaterials());
  layout->addWidget(BuildBottomButtons());
}

QWidget* CompileModelPage::BuildReferenceAndSequences() {
  auto* box = new QWidget(this);
  auto* referenceGroup = new QGroupBox("Reference SMD (Drag 'n Drop or use Browse Button)", box);
  referenceSmd_ = MakeEdit("referenceSmdEdit", referenceGroup);
  referenceBrowse_ = MakeImageButton("IDB_OPEN", "referenceBrowseButton", referenceGroup);
  referenceBrowse_->setToolTip("Browse for the reference SMD");
  auto* referenceLayout = new QHBoxLayout(referenceGroup);
  referenceLayout->addWidget(referenceSmd_, 1);
  referenceLayout->addWidget(referenceBrowse_);

  useReferenceForSequences_ =
      Named(new QCheckBox("Use Reference SMD (for prop_static or prop_physics)", box),
            "useReferenceForSequencesCheck");

  auto* sequenceGroup = new QGroupBox("Sequences (Drag SMD into window or press Add)", box);
  sequences_ = Named(new QTreeWidget(sequenceGroup), "sequenceList");
  sequences_->setColumnCount(2);
  sequences_->setHeaderLabels({"Name    ", "SMD File"});
  sequences_->setRootIsDecorated(false);
  sequences_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sequences_->setAcceptDrops(false);
  sequences_->header()->setStretchLastSection(false);
  FitColumns(sequences_);
  addSequence_ = Named(new QPushButton("Add", sequenceGroup), "addSequenceButton");
  removeSequence_ = Named(new QPushButton("Remove", sequenceGroup), "removeSequenceButton");
  editSequence_ = Named(new QPushButton("Edit", sequenceGroup), "editSequenceButton");
  auto* sequenceButtons = new QVBoxLayout;
  sequenceButtons->addWidget(addSequence_);
  sequenceButtons->addWidget(removeSequence_);
  sequenceButtons->addWidget(editSequence_);
  sequenceButtons->addStretch();
  auto* sequenceLayout = new QHBoxLayout(sequenceGroup);
  sequenceLayout->addWidget(sequences_, 1);
  sequenceLayout->addLayout(sequenceButtons);

  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(referenceGroup);
  layout->addWidget(useReferenceForSequences_);
  layout->addWidget(sequenceGroup, 1);
  return box;
}

QWidget* CompileModelPage::BuildCollisionAndMaterials() {
  auto* box = new QWidget(this);
  auto* collisionGroup =
      new QGroupBox("Collision SMD/QCI (Drag 'n Drop or use Browse Button)", box);
  useReferenceForCollision_ =
      Named(new QCheckBox("Use Reference SMD", collisionGroup), "useReferenceForCollisionCheck");
  collisionFile_ = MakeEdit("collisionFileEdit", collisionGroup);
  collisionBrowse_ = MakeImageButton("IDB_OPEN", "collisionBrowseButton", collisionGroup);
  collisionHelp_ = MakeImageButton("IDB_HELP", "collisionHelpButton", collisionGroup);
  collisionBrowse_->setToolTip("Browse for the collision SMD, QC or QCI");
  collisionHelp_->setToolTip("About collision models");
  auto* collisionLayout = new QHBoxLayout(collisionGroup);
  collisionLayout->addWidget(useReferenceForCollision_);
  collisionLayout->addWidget(collisionFile_, 1);
  collisionLayout->addWidget(collisionBrowse_);
  collisionLayout->addWidget(collisionHelp_);

  auto* materialGroup = new QGroupBox(
      "Compiled Material Directory (Path is relative to <gamedir>\\materials\\models)", box);
  materialDirectory_ = MakeEdit("materialDirectoryEdit", materialGroup);
  // The field mirrors the material page; it looks like what it is, a value shown, not asked for.
  materialDirectory_->setReadOnly(true);
  materialDirectory_->setFocusPolicy(Qt::ClickFocus);
  QPalette shown = materialDirectory_->palette();
  shown.setColor(QPalette::Base, shown.color(QPalette::Window));
  materialDirectory_->setPalette(shown);
  auto* materialReason = new QLabel("Set on the Material Compile page", materialGroup);
  materialReason->setObjectName("materialDirectoryReason");
  materialReason->setEnabled(false);
  materialDirectory_->setToolTip(
      "Read-only: the Material Compile page's compiled material "
      "directory, which the QC's $cdmaterials names");
  materialHelp_ = MakeImageButton("IDB_HELP", "materialHelpButton", materialGroup);
  materialHelp_->setToolTip("About the compiled material directory");
  auto* materialLayout = new QHBoxLayout(materialGroup);
  materialLayout->addWidget(materialDirectory_, 1);
  materialLayout->addWidget(materialReason);
  materialLayout->addWidget(materialHelp_);

  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(collisionGroup);
  layout->addWidget(materialGroup);
  return box;
}

QWidget* CompileModelPage::BuildBottomButtons() {
  auto* box = new QWidget(this);
  load_ = MakeImageButton("IDB_LOAD", "loadButton", box);
  save_ = MakeImageButton("IDB_SAVE", "saveButton", box);
  smdInfo_ = MakeImageButton("IDB_EDIT", "smdInfoButton", box);
  view_ = MakeImageButton("IDB_VIEW", "viewButton", box);
  compile_ = MakeImageButton("IDB_COMPILE", "compileButton", box);
  load_->setShortcut(QKeySequence::Open);
  load_->setToolTip("Load a project (.sc)  Ctrl+O");
  save_->setShortcut(QKeySequence::Save);
  save_->setToolTip("Save the project (.sc)  Ctrl+S");
  smdInfo_->setToolTip("Reference SMD info: counts, and replace a material name");
  view_->setToolTip("View the compiled model in the model viewer");
  previewQc_ = Named(new QPushButton("Preview QC", box), "previewQcButton");
  previewQc_->setToolTip("Show the QC a compile would write now, without writing it");
  // A long project path is cut in its middle rather than widening the page.
  sessionNote_ = new ElidedLabel(box);
  sessionNote_->setObjectName("sessionNoteLabel");
  sessionNote_->setTextFormat(Qt::PlainText);
  sessionNote_->setVisible(false);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QAbstractButton* button : {load_, save_, smdInfo_, view_}) layout->addWidget(button);
  layout->addWidget(previewQc_);
  layout->addWidget(sessionNote_, 1);
  layout->addStretch(1);  // the buttons keep their size while the note is hidden
  layout->addWidget(compile_);
  return box;
}

}  // namespace kw
