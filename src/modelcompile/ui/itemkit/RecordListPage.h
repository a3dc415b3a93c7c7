// RecordListPage: base class of the model options' list tab pages.
// A list page over one of the process-wide item lists: row i shows record i, and every change
// goes to the list at once. A row stands for its own record by its position, never by its text:
// two records may share a first column ("a1" twice), and each row must edit and remove its own.
#pragma once

#include <QTreeWidget>
#include <string>

#include "common/Prompts.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemListPage.h"
#include "modelcompile/ui/itemkit/ItemRules.h"
#include "uikit/PageWidgets.h"

namespace kw {

// The messages when a row's record is not found (the row's text follows directly).
struct MissingRecordTexts {
  std::string_view editing;
  std::string_view removing;
};

template <class T>
class RecordListPage : public ItemListPage {
 public:
  RecordListPage(Prompts& prompts, ItemList<T>& records, const QString& groupCaption,
                 const QStringList& columns, MissingRecordTexts missing, QWidget* parent)
      : ItemListPage(prompts, groupCaption, columns, parent),
        records_(records),
        missing_(missing) {}

 protected:
  // Opens the item dialog on item; true after OK, item then holds the dialog's fields.
  virtual bool RunItemDialog(T& item) = 0;
  virtual QStringList RowTextsOf(const T& item) const = 0;

  // Called by the page's constructor once the page is complete: one row per record.
  void FillRows() {
    for (size_t i = 0; i < records_.Count(); ++i) AddRow(RowTextsOf(records_.At(i)));
  }

  void AddItem() override {
    T item{};
    if (!RunItemDialog(item)) return;
    AddRow(RowTextsOf(item));
    records_.Append(std::move(item));
  }

  void EditRow(QTreeWidgetItem* row) override {
    int index = FindRecord(row, missing_.editing);
    if (index < 0) return;
    T item = records_.At(static_cast<size_t>(index));
    if (!RunItemDialog(item)) return;
    records_.At(static_cast<size_t>(index)) = item;
    SetRowTexts(row, RowTextsOf(item));
  }

  void RemoveRow(QTreeWidgetItem* row) override {
    int index = FindRecord(row, missing_.removing);
    if (index < 0) return;
    records_.RemoveAt(index);
    delete row;
  }

 private:
  // The record the row shows; the message (with the row's text) when the list no longer holds
  // one there.
  int FindRecord(QTreeWidgetItem* row, std::string_view missingText) {
    const int index = list()->indexOfTopLevelItem(row);
    if (index >= 0 && static_cast<size_t>(index) < records_.Count()) return index;
    prompts().Tell(std::string(missingText) + S(row->text(0)), kErrorTitle, PromptIcon::Error);
    return -1;
  }

  ItemList<T>& records_;
  MissingRecordTexts missing_;
};

}  // namespace kw
