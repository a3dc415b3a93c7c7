// The table of the real pages, in tab order.
#include "app/MainWindowPages.h"

#include "app/AppObjects.h"

#include "decompiler/ui/DecompilePage.h"
#include "materials/ui/MaterialCompilePage.h"
#include "modelcompile/ui/container/ModelCompileTab.h"
#include "vtfexport/ui/VtfExportPage.h"

namespace kw {

// Each page gets what it uses: the model state reaches the Model Compile tab, and the material
// page only the tool output relay the model compile pages claim for their output texts.
MainWindowPages StandardPages() {
  MainWindowPages pages{
      {"Model Compile",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new ModelCompileTab(a.ModelPages(), p);
       }},
      {"Material Compile",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new MaterialCompilePage(a.settings, a.prompts, a.toolOutput, p);
       }},
      {"Model Decompile",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new DecompilePage(a.settings, a.prompts, p);
       },
       false},
      {"VTF Export",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new VtfExportPage(a.settings, a.prompts, p);
       }},
  };
  return pages;
}

void ConnectPages(const std::vector<TabPage*>& pages) {
  ModelCompileTab* models = nullptr;
  MaterialCompilePage* materials = nullptr;
  for (TabPage* page : pages) {
    if (!models) models = qobject_cast<ModelCompileTab*>(page);
    if (!materials) materials = qobject_cast<MaterialCompilePage*>(page);
  }
  if (!models || !materials) return;
  QObject::connect(materials, &MaterialCompilePage::materialDirectoryChanged, models,
                   &ModelCompileTab::SetMaterialDirectory);
  models->SetMaterialDirectory(materials->materialDirectory());
}

}  // namespace kw
