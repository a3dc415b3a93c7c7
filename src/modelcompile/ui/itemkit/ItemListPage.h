// ItemListPage: base class of the list tab pages of the item dialogs.
// The list-page pattern of the item dialogs: a group with a report list (several rows may be
// selected) and the buttons Add, Remove and Edit. Edit and Remove walk the selected rows in list
// order; with no row selected they only warn.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kw {

class Prompts;

class ItemListPage : public QWidget {
  Q_OBJECT
 public:
  ItemListPage(Prompts& prompts, const QString& groupCaption, const QStringList& columns,
               QWidget* parent);

  QTreeWidget* list() const { return list_; }
  int RowCount() const;
  QStringList RowTexts(int row) const;
  void AddRow(const QStringList& texts);

 protected:
  virtual void AddItem() = 0;
  virtual void EditRow(QTreeWidgetItem* row) = 0;
  // Removes the row (and what it shows); the row may be deleted here.
  virtual void RemoveRow(QTreeWidgetItem* row) = 0;

  void SetRowTexts(QTreeWidgetItem* row, const QStringList& texts);
  Prompts& prompts() { return prompts_; }

 private:
  void OnEdit();
  void OnRemove();
  // The selected rows in list order, or empty after the warning.
  std::vector<QTreeWidgetItem*> SelectedRowsOrWarn();

  Prompts& prompts_;
  QGroupBox* group_;
  QTreeWidget* list_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* edit_;
};

}  // namespace kw
