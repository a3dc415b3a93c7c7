// MainWindowPages: the table of the main window's tab pages, one row a page in tab order: its tab
// text, its maker (tests put recording pages in the real ones' place) and how a dropped model is
// taken on it. Everything else the window wants of a page it asks the page (TabPage).
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace kw {

struct AppObjects;
class TabPage;

using PageMaker = std::function<TabPage*(AppObjects& objects, QWidget* parent)>;

struct PageEntry {
  const char* tabText;
  PageMaker make;
  // One compiled model dropped on the page opens the model view; false where a field of the page
  // takes it (the decompile page's model field).
  bool droppedModelOpensView = true;
};

using MainWindowPages = std::vector<PageEntry>;

// The rows of the standard table, for tests that reach a real page by its place.
enum PageIndex { kModelCompilePage = 0, kMaterialPage = 1, kDecompilePage = 2, kVtfExportPage = 3 };

// "Model Compile", "Material Compile", "Model Decompile", "VTF Export".
MainWindowPages StandardPages();

// The one flow between pages: every change of the material page's compiled material directory
// reaches the model compile page's read-only field, starting with the value it has now. Pages of
// other types (tests' own) are left unconnected.
void ConnectPages(const std::vector<TabPage*>& pages);

}  // namespace kw
