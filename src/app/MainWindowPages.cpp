// The real pages behind the four tabs.
#include "app/MainWindowPages.h"

#include "decompiler/ui/CDecompilerDialog.h"
#include "materials/ui/CMatDialog.h"
#include "modelcompile/ui/container/CMDLSelDialog.h"
#include "vtfexport/ui/CVTFDialog.h"

namespace kw {

MainWindowPages StandardPages() {
  MainWindowPages pages;
  pages.makers[kModelCompilePage] = [](PageContext& c, QWidget* p) -> TabPage* {
    return new CMDLSelDialog(c, p);
  };
  pages.makers[kMaterialPage] = [](PageContext& c, QWidget* p) -> TabPage* {
    return new CMatDialog(c, p);
  };
  pages.makers[kDecompilePage] = [](PageContext& c, QWidget* p) -> TabPage* {
    return new CDecompilerDialog(c, p);
  };
  pages.makers[kVtfExportPage] = [](PageContext& c, QWidget* p) -> TabPage* {
    return new CVTFDialog(c, p);
  };
  return pages;
}

void ConnectPages(const std::array<TabPage*, kPageCount>& pages) {
  auto* models = qobject_cast<CMDLSelDialog*>(pages[kModelCompilePage]);
  auto* materials = qobject_cast<CMatDialog*>(pages[kMaterialPage]);
  if (!models || !materials) return;
  QObject::connect(materials, &CMatDialog::materialDirectoryChanged, models,
                   &CMDLSelDialog::SetMaterialDirectory);
  models->SetMaterialDirectory(materials->materialDirectory());
}

const char* PageTabText(int index) {
  static const char* const texts[kPageCount] = {"Model Compile", "Material Compile",
                                                "Model Decompile", "VTF Export"};
  return index >= 0 && index < kPageCount ? texts[index] : "";
}

}  // namespace kw
