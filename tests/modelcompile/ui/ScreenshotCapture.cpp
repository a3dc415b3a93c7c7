// Pictures of the Model Compile tab for the docs: the main window on the tab with a sample
// project, both sub-pages of the compile-mode container, and the model options dialog. Not a
// test: scripts/screenshots.sh runs it under xvfb-run with an output folder.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "PageTestSupport.h"
#include "app/CAshfordDlg.h"
#include "app/MainWindowPages.h"
#include "common/SettingsKeys.h"
#include "materials/ui/CMatDialog.h"
#include "modelcompile/ui/CMDLSelDialog.h"
#include "modelcompile/ui/CModelOptionsDialog.h"
#include "qccompile/ui/CQCCompileDialog.h"
#include "support/SaveScreenshot.h"

namespace {

using namespace kw;

void FillSampleProject(test::PageWorld& world) {
  namespace k = settings;
  const std::string art = "/games/modder/art/crate01/";
  world.settings.WriteProfileString(k::kKilnworks, k::kGameDirectory,
                                    "/games/modder/Steam/steamapps/sourcemods/tallowmere");
  world.settings.WriteProfileString(k::kKilnworks, k::kModelFile, "props/crate01.mdl");
  world.settings.WriteProfileString(k::kKilnworks, k::kReferenceSmd, art + "crate01.smd");
  world.settings.WriteProfileString(k::kKilnworks, k::kCollisionSmd, art + "crate01_phys.smd");
  world.settings.WriteProfileInt(k::kKilnworks, k::kPropType, 1);
  world.settings.WriteProfileString(k::kKilnworks, k::kMaterialsDir, "props/crates");
  world.settings.WriteProfileString(k::kKilnworks, k::kQcFile, "/games/modder/art/barrel/barrel.qc");
  for (auto [name, file] : {std::pair{"idle", "crate01_idle.smd"},
                            {"open", "crate01_open.smd"},
                            {"close", "crate01_close.smd"}}) {
    SequenceItem sequence;
    sequence.name = name;
    sequence.smdFile = art + file;
    world.itemLists.sequences.Append(sequence);
  }
  world.itemLists.attachments.Append(AttachmentItem{"lid", "crate_lid", "0 0 12", "0 0 0"});
  world.itemLists.attachments.Append(AttachmentItem{"handle", "crate_root", "8 0 4", "0 90 0"});
  world.itemLists.gibs.Append(GibItem{"props/crate01_gib1.mdl", "20", "5"});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  dir.mkpath(".");

  test::PageWorld world;
  FillSampleProject(world);
  CAshfordDlg window(world.context, StandardPages(), "kilnworks");
  auto* container = static_cast<CMDLSelDialog*>(window.Page(kModelCompilePage));
  if (auto* materials = qobject_cast<CMatDialog*>(window.Page(kMaterialPage)))
    container->SetMaterialDirectory(materials->materialDirectory());
  window.show();

  QTimer::singleShot(800, [&] {
    test::SaveScreenshot(&window, dir, "model-compile-tab.png");
    test::SaveScreenshot(container, dir, "model-compile-compile-model.png");
    container->SelectCompileMode(CMDLSelDialog::kCompileExistingQc);
    QTimer::singleShot(400, [&] {
      test::SaveScreenshot(container, dir, "model-compile-existing-qc.png");
      container->SelectCompileMode(CMDLSelDialog::kCompileModel);
      test::ScriptedFileDialogs files;
      CModelOptionsDialog options(world.modelOptions, world.itemLists, world.settings, world.prompts, files,
                                  &window);
      options.show();
      QTimer::singleShot(400, [&] {
        test::SaveScreenshot(&options, dir, "model-compile-model-options.png");
        options.accept();
        window.done(0);
      });
      options.exec();
    });
  });
  window.exec();
  return 0;
}
