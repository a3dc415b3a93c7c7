// The real pages behind the four tabs.
#include "app/MainWindowPages.h"

#include "app/AppObjects.h"

#include "decompiler/ui/CDecompilerDialog.h"
#include "materials/ui/CMatDialog.h"
#include "modelcompile/ui/container/CMDLSelDialog.h"
#include "vtfexport/ui/CVTFDialog.h"

namespace kw {

// Each page gets what it uses: the model state reaches the Model Compile tab, and the material
// page only the tool output relay the model compile pages claim for their output texts.
MainWindowPages StandardPages() {
  MainWindowPages pages{
      {"Model Compile",
       [](AppObjects& a, QWidget* p) -> TabPage* { return new CMDLSelDialog(a.ModelPages(), p); }},
      {"Material Compile",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new CMatDialog(a.settings, a.prompts, a.toolOutput, p);
       }},
      {"Model Decompile",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new CDecompilerDialog(a.settings, a.prompts, p);
       },
       false},
      {"VTF Export",
       [](AppObjects& a, QWidget* p) -> TabPage* {
         return new CVTFDialog(a.settings, a.prompts, p);
       }},
  };
  return pages;
}

void ConnectPages(const std::vector<TabPage*>& pages) {
  CMDLSelDialog* models = nullptr;
  CMatDialog* materials = nullptr;
  for (TabPage* page : pages) {
    if (!models) models = qobject_cast<CMDLSelDialog*>(page);
    if (!materials) materials = qobject_cast<CMatDialog*>(page);
  }
  if (!models || !materials) return;
  QObject::connect(materials, &CMatDialog::materialDirectoryChanged, models,
                   &CMDLSelDialog::SetMaterialDirectory);
  models->SetMaterialDirectory(materials->materialDirectory());
}

}  // namespace kw
