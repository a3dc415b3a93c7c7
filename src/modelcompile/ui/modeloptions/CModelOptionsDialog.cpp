// The model options dialog: the four option fields, their help buttons and the five list tabs.
#include "modelcompile/ui/modeloptions/CModelOptionsDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ui/itemkit/ItemRules.h"
#include "modelcompile/ui/modeloptions/AttachmentListPage.h"
#include "modelcompile/ui/modeloptions/CPropPhysicsHelpDialog.h"
#include "modelcompile/ui/modeloptions/CSurfacePropHelpDialog.h"
#include "modelcompile/ui/modeloptions/GibListPage.h"
#include "modelcompile/ui/modeloptions/LodListPage.h"
#include "modelcompile/ui/modeloptions/QcCommandListPage.h"
#include "modelcompile/ui/modeloptions/SkinListPage.h"
#include "uikit/FixedWidthTabWidget.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

// A group with one field and, when help is given, a "?" image button beside it.
QLineEdit* AddOptionGroup(QGridLayout* grid, int row, int column, const QString& caption,
                          const QString& name, const QString& text, QWidget* parent,
                          QAbstractButton** help = nullptr, const QString& helpName = QString()) {
  auto* group = new QGroupBox(caption, parent);
  auto* edit = new QLineEdit(text, group);
  edit->setObjectName(name);
  edit->setAcceptDrops(false);
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(edit, 1);
  if (help) {
    *help = MakeImageButton("IDB_HELP", helpName, group);
    layout->addWidget(*help);
  }
  grid->addWidget(group, row, column);
  return edit;
}

}  // namespace

CModelOptionsDialog::CModelOptionsDialog(ModelOptions& options, ModelItemLists& lists,
                                         const SettingsStore& settings, Prompts& prompts,
                                         FileDialogs& fileDialogs, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName("CModelOptionsDialog");
  setWindowTitle("Model Options");
  auto* grid = new QGridLayout;
  QAbstractButton* surfaceHelp = nullptr;
  QAbstractButton* physicsHelp = nullptr;
  scale_ =
      AddOptionGroup(grid, 0, 0, "Scale", "scaleEdit", Q(FormatTwoDecimals(options.scale)), this);
  surfaceProp_ =
      AddOptionGroup(grid, 0, 1, "SurfaceProp", "surfacePropEdit", Q(options.surfaceProp), this,
                     &surfaceHelp, "surfacePropHelpButton");
  propPhysics_ =
      AddOptionGroup(grid, 1, 1, "prop_physics type ", "propPhysicsTypeEdit",
                     Q(options.propPhysicsType), this, &physicsHelp, "propPhysicsHelpButton");
  mass_ =
      AddOptionGroup(grid, 1, 0, "Mass (kg)", "massEdit", Q(FormatTwoDecimals(options.mass)), this);

  // Fixed-width tabs, a fifth of the strip each so that all five stay in view.
  tabs_ = new FixedWidthTabWidget(5, this);
  tabs_->setObjectName("listTabs");
  tabs_->addTab(new AttachmentListPage(prompts, lists, tabs_), "Attachments");
  tabs_->addTab(new GibListPage(prompts, lists, tabs_), "Gibs");
  tabs_->addTab(new LodListPage(prompts, fileDialogs, lists, tabs_), "LOD's");
  tabs_->addTab(new SkinListPage(prompts, lists, tabs_), "Skins");
  tabs_->addTab(new QcCommandListPage(prompts, lists, tabs_), "Additional Commands");
  int selected = settings.Get(settings::kTabSelect);
  if (selected >= 0 && selected < tabs_->count()) tabs_->setCurrentIndex(selected);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cancelButton");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(tabs_, 1);
  layout->addWidget(buttons);
  resize(820, 500);

  connect(ok, &QPushButton::clicked, this, &CModelOptionsDialog::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(surfaceHelp, &QAbstractButton::clicked, this,
          [this] { CSurfacePropHelpDialog(this).exec(); });
  connect(physicsHelp, &QAbstractButton::clicked, this,
          [this] { CPropPhysicsHelpDialog(this).exec(); });
}

void CModelOptionsDialog::OnOk() {
  options_.scale = ParseDouble(S(scale_->text().left(99)));
  options_.mass = ParseDouble(S(mass_->text().left(99)));
  options_.surfaceProp = S(surfaceProp_->text());
  options_.propPhysicsType = S(propPhysics_->text());
  accept();
}

}  // namespace kw
