// The controls of the Material Compile page and their layout, in the order the page shows them.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "materials/ui/MaterialCompilePage.h"
#include "materials/ui/MaterialThumbnails.h"
#include "materials/ui/WrappingCheckBox.h"
#include "uikit/ImageButton.h"

namespace kw {
namespace {

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

ImageButton* NewImageButton(QWidget* parent, const char* resource, const char* name) {
  auto* button = new ImageButton(resource, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

void MaterialCompilePage::BuildControls() {
  auto* shaderGroup = new QGroupBox("Shader", this);
  auto* hint = new QLabel(
      "Shader should be \"VertexLitGeneric\" for models and \"UnlitGeneric\" or "
      "\"LightmappedGeneric\" for map textures",
      shaderGroup);
  hint->setObjectName("shaderHintLabel");
  hint->setWordWrap(true);
  shader_ = new QComboBox(shaderGroup);
  shader_->setObjectName("shaderCombo");
  shader_->setEditable(true);
  shader_->setInsertPolicy(QComboBox::NoInsert);
  shader_->addItems({"LightmappedGeneric", "UnlitGeneric", "VertexLitGeneric"});
  translucent_ = NewCheckBox(shaderGroup, "translucentCheck", "Translucent (Uses Alpha for mask)");
  hasNormalMap_ = NewCheckBox(shaderGroup, "hasNormalMapCheck", "Has Normal Map");
  hasGlowMap_ = NewCheckBox(shaderGroup, "hasGlowMapCheck", "Has Glow Map");
  envMap_ = NewCheckBox(shaderGroup, "envMapCheck", "EnvMap");
  envMapSettings_ = NewButton(shaderGroup, "envMapSettingsButton", "EnvMap Settings");
  replaceVmt_ = NewCheckBox(shaderGroup, "replaceVmtCheck", "Replace existing .vmt");
  auto* shaderLayout = new QGridLayout(shaderGroup);
  shaderLayout->addWidget(hint, 0, 0, 1, 3);
  shaderLayout->addWidget(shader_, 1, 0, 1, 3);
  shaderLayout->addWidget(translucent_, 2, 0);
  shaderLayout->addWidget(hasNormalMap_, 2, 1);
  shaderLayout->addWidget(hasGlowMap_, 2, 2);
  shaderLayout->addWidget(envMap_, 3, 0);
  shaderLayout->addWidget(envMapSettings_, 3, 1);
  shaderLayout->addWidget(replaceVmt_, 3, 2);

  auto* dirGroup =
      new QGroupBox("Compiled Material Directory (Path is relative to <gamedir>)", this);
  dirGroup->setObjectName("materialDirectoryGroup");
  modelsPrefix_ =
      new QRadioButton("Prepend materials\\models to path (for model textures)", dirGroup);
  modelsPrefix_->setObjectName("modelsPrefixRadio");
  mapPrefix_ = new QRadioButton("Prepend materials to path (for map textures)", dirGroup);
  mapPrefix_->setObjectName("mapPrefixRadio");
  materialsDir_ = NewEdit(dirGroup, "materialsDirEdit");
  auto* dirLayout = new QVBoxLayout(dirGroup);
  dirLayout->addWidget(modelsPrefix_);
  dirLayout->addWidget(mapPrefix_);
  dirLayout->addWidget(materialsDir_);

  auto* listGroup = new QGroupBox("Materials - Drag images or TGA lists here", this);
  list_ = new QTreeWidget(listGroup);
  list_->setObjectName("materialList");
  list_->setColumnCount(3);
  list_->setHeaderLabels({"Filename", "Type", "Size"});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setUniformRowHeights(true);
  new MaterialThumbnails(list_, 0);
  list_->header()->setStretchLastSection(false);
  // The path takes the room the type and size leave, cut in its middle so that the file's own
  // name stays in sight (the row's tooltip holds all of it).
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  list_->setTextElideMode(Qt::ElideMiddle);
  add_ = NewButton(listGroup, "addButton", "Add");
  add_->setShortcut(QKeySequence::Open);
  add_->setToolTip("Add images or TGA lists  Ctrl+O");
  clear_ = NewButton(listGroup, "clearButton", "Clear");
  clearAll_ = NewButton(listGroup, "clearAllButton", "Clear All");
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(add_);
  listButtons->addWidget(clear_);
  listButtons->addWidget(clearAll_);
  listButtons->addStretch(1);
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->addWidget(list_, 1);
  listLayout->addLayout(listButtons);

  auto* normalGroup = new QGroupBox("Normal map image", this);
  normalGroup->setObjectName("normalMapGroup");
  normalMap_ = NewEdit(normalGroup, "normalMapEdit");
  normalBrowse_ = NewImageButton(normalGroup, "IDB_OPEN", "normalMapBrowseButton");
  normalBrowse_->setToolTip("Browse for the normal map image");
  auto* normalLayout = new QHBoxLayout(normalGroup);
  normalLayout->addWidget(normalMap_, 1);
  normalLayout->addWidget(normalBrowse_);

  auto* glowGroup =
      new QGroupBox("Glow (Self Illumination) image - replaces base alpha if given", this);
  glowGroup->setObjectName("glowMapGroup");
  glowMap_ = NewEdit(glowGroup, "glowMapEdit");
  glowBrowse_ = NewImageButton(glowGroup, "IDB_OPEN", "glowMapBrowseButton");
  glowBrowse_->setToolTip("Browse for the glow (self-illumination) image");
  auto* glowLayout = new QVBoxLayout(glowGroup);
  auto* glowRow = new QHBoxLayout;
  glowRow->addWidget(glowMap_, 1);
  glowRow->addWidget(glowBrowse_);
  glowLayout->addLayout(glowRow);
  // The caption wraps: on one line it made the page wider than a 1280-pixel screen.
  selfIllumTexture_ = AddWrappingCheckBox(
      glowGroup, glowLayout, "selfIllumTextureCheck",
      "Use $selfillumtexture (e.g use a separate image for glow - this is shader dependent and "
      "does not work on lightmappedgeneric)");

  compile_ = NewImageButton(this, "IDB_COMPILE", "compileButton");
  compile_->setToolTip("Compile every listed image");

  auto* left = new QVBoxLayout;
  left->addWidget(shaderGroup);
  left->addWidget(dirGroup);
  left->addWidget(normalGroup);
  left->addWidget(glowGroup);
  left->addStretch(1);
  compiler_ = new QComboBox(this);
  compiler_->setObjectName("compilerCombo");
  compiler_->addItems({"SDK vtex", "Built-in"});
  compiler_->setToolTip("Built-in compiles without the SDK's vtex.exe (and without wine)");
  auto* compileRow = new QHBoxLayout;
  compileRow->addStretch(1);
  compileRow->addWidget(new QLabel("Compiler:", this));
  compileRow->addWidget(compiler_);
  compileRow->addWidget(compile_);
  auto* right = new QVBoxLayout;
  right->addWidget(listGroup, 1);
  right->addLayout(compileRow);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);
}

}  // namespace kw
