// MainWindowPages: factories of the main window's four tab pages.
// The four pages of the main window, made by factories so that tests can put recording pages in
// their place. Index order is the tab order.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

namespace kw {

struct AppObjects;
class TabPage;

using PageMaker = std::function<TabPage*(AppObjects& objects, QWidget* parent)>;

enum PageIndex { kModelCompilePage = 0, kMaterialPage = 1, kDecompilePage = 2, kVtfExportPage = 3 };
inline constexpr int kPageCount = 4;

struct MainWindowPages {
  std::array<PageMaker, kPageCount> makers;
};

// CMDLSelDialog, CMatDialog, CDecompilerDialog, CVTFDialog.
MainWindowPages StandardPages();

// The one flow between pages: every change of the material page's compiled material directory
// reaches the model compile page's read-only field, starting with the value it has now. Pages of
// other types (tests' own) are left unconnected.
void ConnectPages(const std::array<TabPage*, kPageCount>& pages);

// "Model Compile", "Material Compile", "Model Decompile", "VTF Export".
const char* PageTabText(int index);

}  // namespace kw
