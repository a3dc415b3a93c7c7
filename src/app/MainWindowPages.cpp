// The real pages behind the four tabs.
#include "app/MainWindowPages.h"

#include "app/AppObjects.h"

#include "decompiler/ui/CDecompilerDialog.h"
#include "materials/ui/CMatDialog.h"
#include "modelcompile/ui/container/CMDLSelDialog.h"
#include "vtfexport/ui/CVTFDialog.h"

namespace kw {

MainWindowPages StandardPages() {
  MainWindowPages pages;
  // Each page gets what it uses: the model state reaches the Model Compile tab, and of it the
  // material page only the model options whose materials prefix it sets. The material page and
  // the model compile pages share the tool output relay: the first sends its progress lines there,
  // the others claim it for their output texts.
  pages.makers[kModelCompilePage] = [](AppObjects& a, QWidget* p) -> TabPage* {
    return new CMDLSelDialog(a.ModelPages(), p);
  };
  pages.makers[kMaterialPage] = [](AppObjects& a, QWidget* p) -> TabPage* {
    return new CMatDialog(a.settings, a.prompts, a.modelOptions, a.toolOutput, p);
  };
  pages.makers[kDecompilePage] = [](AppObjects& a, QWidget* p) -> TabPage* {
    return new CDecompilerDialog(a.settings, a.prompts, p);
  };
  pages.makers[kVtfExportPage] = [](AppObjects& a, QWidget* p) -> TabPage* {
    return new CVTFDialog(a.settings, a.prompts, p);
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
