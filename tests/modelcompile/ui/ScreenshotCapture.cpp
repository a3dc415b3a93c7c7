// Pictures of the Model Compile tab for the docs: the main window on the tab with a sample
// project, both sub-pages of the compile-mode container, the model options dialog, and, given a
// folder of our fake SDK tools and a scratch folder, the status window after a compile that
// succeeded, after a material compile whose progress lines it then shows, and after a compile
// that failed. Not a test: scripts/screenshots.sh runs it under xvfb-run:
//   modelcompile_screenshots OUTPUT-FOLDER [FAKE-SDK-FOLDER SCRATCH-FOLDER]
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "PageTestSupport.h"
#include "app/MainWindow.h"
#include "app/MainWindowPages.h"
#include "common/SettingsKeys.h"
#include "materials/ui/CVtexStatusDialog.h"
#include "materials/ui/MaterialCompilePage.h"
#include "modelcompile/QcGenerator.h"
#include "modelcompile/ui/compilepage/CQcPreviewDialog.h"
#include "modelcompile/ui/compilepage/CStudioMDLStatusDialog.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "modelcompile/ui/container/ModelCompileTab.h"
#include "modelcompile/ui/modeloptions/CModelOptionsDialog.h"
#include "qccompile/ui/QcCompilePage.h"
#include "support/SaveScreenshot.h"
#include "tools/Job.h"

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
  world.settings.WriteProfileString(k::kKilnworks, k::kQcFile,
                                    "/games/modder/art/barrel/barrel.qc");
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

// Compiles the sample project through the fake studiomdl, then calls done once the status
// window shows the verdict and has been saved under name.
void CompileAndSave(CompileModelPage* page, const QDir& dir, const QString& name,
                    const std::function<void()>& done) {
  Job* job = page->findChild<Job*>();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(job, &Job::Finished, page, [=] {
    QObject::disconnect(*connection);
    QTimer::singleShot(300, [=] {
      test::SaveScreenshot(page->StatusWindow(), dir, name);
      done();
    });
  });
  page->findChild<QAbstractButton*>("compileButton")->click();
}

// Compiles one texture on the material page through the fake vtex, then calls done once the
// status window of the model compile before it, which the progress lines reach, has been saved
// under name.
void CompileMaterialAndSave(MaterialCompilePage* materials, CompileModelPage* page,
                            const std::string& image, const QDir& dir, const QString& name,
                            const std::function<void()>& done) {
  // A 2 x 2 uncompressed 24-bit TGA.
  const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
  std::ofstream out(image, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int pixel = 0; pixel < 4; ++pixel) out.write("\x50\x60\x70", 3);
  out.close();
  materials->AddMaterialFile(QString::fromStdString(image));
  Job* job = materials->findChild<Job*>();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(job, &Job::Finished, page, [=] {
    QObject::disconnect(*connection);
    QTimer::singleShot(300, [=] {
      if (materials->statusDialog()) materials->statusDialog()->hide();
      page->StatusWindow()->raise();
      test::SaveScreenshot(page->StatusWindow(), dir, name);
      done();
    });
  });
  materials->findChild<QAbstractButton*>("compileButton")->click();
}

// The compile pictures: a project whose files lie in the scratch folder, compiled once as the
// fake compiler does it, then a material compile, then a compile failing as the real one does on
// a bad QC.
void SaveCompilePictures(test::PageWorld& world, ModelCompileTab* container,
                         MaterialCompilePage* materials, const QDir& dir, const std::string& sdk,
                         const std::string& scratch, const std::function<void()>& done) {
  namespace k = settings;
  QDir(QString::fromStdString(scratch)).mkpath("art/crate01");
  QDir(QString::fromStdString(scratch)).mkpath("game");
  world.settings.WriteProfileString(k::kKilnworks, k::kSdkDirectory, sdk);
  world.settings.WriteProfileString(k::kKilnworks, k::kGameDirectory, scratch + "/game");
  auto* page = container->findChild<CompileModelPage*>();
  page->findChild<QLineEdit*>("referenceSmdEdit")
      ->setText(QString::fromStdString(scratch + "/art/crate01/crate01.smd"));
  CompileAndSave(page, dir, "model-compile-succeeded.png", [=] {
    CompileMaterialAndSave(
        materials, page, scratch + "/art/crate01/crate01_diffuse.tga", dir,
        "model-compile-after-material-compile.png", [=] {
          qputenv("KW_FAKE_SCRIPT",
                  "out:ERROR: crate01.qc(12): - unknown command \"$bodygroups\"\\r\\n;"
                  "out:ERROR: Aborted Processing on 'props/crate01.mdl'\\r\\n;exit:255");
          qputenv("KW_FAKE_WRITE_NOTHING", "1");
          CompileAndSave(page, dir, "model-compile-failed.png", done);
        });
  });
}

// The QC a compile of the sample project would write, as "Preview QC" shows it.
void SavePreviewPicture(test::PageWorld& world, QWidget* window, const QDir& dir) {
  world.project = ReadModelProjectSettings(world.settings);
  world.project.materialDirectory = "props/crates";
  ModelCompileContext compile{world.project,  world.modelOptions, world.itemLists,
                              world.settings, world.document,     world.prompts};
  std::string text, qcPath;
  PreviewQc(compile, text, qcPath);
  CQcPreviewDialog preview(qcPath, text, {}, window);
  preview.show();
  QCoreApplication::processEvents();
  test::SaveScreenshot(&preview, dir, "model-compile-preview-qc.png");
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
  MainWindow window(world.context, StandardPages(), "kilnworks");
  auto* container = static_cast<ModelCompileTab*>(window.Page(kModelCompilePage));
  auto* materials = qobject_cast<MaterialCompilePage*>(window.Page(kMaterialPage));
  if (materials) container->SetMaterialDirectory(materials->materialDirectory());
  window.show();

  QTimer::singleShot(800, [&] {
    test::SaveScreenshot(&window, dir, "model-compile-tab.png");
    test::SaveScreenshot(container, dir, "model-compile-compile-model.png");
    container->SelectCompileMode(ModelCompileTab::kCompileExistingQc);
    QTimer::singleShot(400, [&] {
      test::SaveScreenshot(container, dir, "model-compile-existing-qc.png");
      container->SelectCompileMode(ModelCompileTab::kCompileModel);
      test::ScriptedFileDialogs files;
      CModelOptionsDialog options(world.modelOptions, world.itemLists, world.settings,
                                  world.prompts, files, &window);
      options.show();
      QTimer::singleShot(400, [&] {
        test::SaveScreenshot(&options, dir, "model-compile-model-options.png");
        options.accept();
        SavePreviewPicture(world, &window, dir);
        if (argc < 4 || !materials) {
          window.done(0);
          return;
        }
        SaveCompilePictures(world, container, materials, dir, argv[2], argv[3],
                            [&] { window.done(0); });
      });
      options.exec();
    });
  });
  window.exec();
  return 0;
}
