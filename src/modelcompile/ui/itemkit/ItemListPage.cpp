// The shared list page: layout, row helpers and the selection walk of Edit and Remove.
#include "modelcompile/ui/itemkit/ItemListPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Prompts.h"
#include "modelcompile/ui/itemkit/ItemRules.h"
#include "uikit/PageWidgets.h"

namespace kw {

ItemListPage::ItemListPage(Prompts& prompts, const QString& groupCaption,
                           const QStringList& columns, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
  group_ = new QGroupBox(groupCaption, this);
  group_->setObjectName("listGroup");
  list_ = new QTreeWidget(group_);
  list_->setObjectName("itemList");
  list_->setColumnCount(static_cast<int>(columns.size()));
  list_->setHeaderLabels(columns);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setAcceptDrops(false);
  list_->header()->setStretchLastSection(false);
  FitColumns(list_);

  add_ = new QPushButton("Add", group_);
  add_->setObjectName("addButton");
  remove_ = new QPushButton("Remove", group_);
  remove_->setObjectName("removeButton");
  edit_ = new QPushButton("Edit", group_);
  edit_->setObjectName("editButton");

  // Enter after an item dialog closes goes to the options dialog's OK, not to the button that
  // opened the item dialog (which would open it again).
  for (QPushButton* button : {add_, remove_, edit_}) button->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  buttons->addWidget(edit_);
  buttons->addStretch();
  auto* inner = new QHBoxLayout(group_);
  inner->addWidget(list_, 1);
  inner->addLayout(buttons);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(group_);

  connect(add_, &QPushButton::clicked, this, [this] { AddItem(); });
  connect(edit_, &QPushButton::clicked, this, &ItemListPage::OnEdit);
  connect(remove_, &QPushButton::clicked, this, &ItemListPage::OnRemove);
}

int ItemListPage::RowCount() const {
  return list_->topLevelItemCount();
}

QStringList ItemListPage::RowTexts(int row) const {
  QStringList texts;
  QTreeWidgetItem* item = list_->topLevelItem(row);
  for (int c = 0; item && c < list_->columnCount(); ++c) texts << item->text(c);
  return texts;
}

void ItemListPage::AddRow(const QStringList& texts) {
  auto* row = new QTreeWidgetItem(list_);
  SetRowTexts(row, texts);
}

void ItemListPage::SetRowTexts(QTreeWidgetItem* row, const QStringList& texts) {
  for (int c = 0; c < texts.size() && c < list_->columnCount(); ++c) row->setText(c, texts[c]);
  FitColumns(list_);
}

std::vector<QTreeWidgetItem*> ItemListPage::SelectedRowsOrWarn() {
  std::vector<QTreeWidgetItem*> rows;
  for (QTreeWidgetItem* item : list_->selectedItems()) rows.push_back(item);
  std::sort(rows.begin(), rows.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return list_->indexOfTopLevelItem(a) < list_->indexOfTopLevelItem(b);
  });
  if (rows.empty()) prompts_.Tell(kNoItemsSelected, kWarningTitle, PromptIcon::Warning);
  return rows;
}

void ItemListPage::OnEdit() {
  for (QTreeWidgetItem* row : SelectedRowsOrWarn()) EditRow(row);
}

void ItemListPage::OnRemove() {
  for (QTreeWidgetItem* row : SelectedRowsOrWarn()) RemoveRow(row);
  FitColumns(list_);
}

}  // namespace kw
