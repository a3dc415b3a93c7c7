// modelview_screenshots OUT_DIR MODEL.mdl [SEQUENCE [OTHER.mdl [BONE]]]: pictures of the model
// view window, one per overlay ("model-view-<overlay>.png"), one mid-way through SEQUENCE (when
// not empty), and MODEL beside OTHER in the side-by-side window with what their diff reports
// (and BONE) highlighted. With KW_SCREENSHOT_GAME=DIR only "model-view-textured.png": a game
// folder is made at DIR with a texture for every material of MODEL, written by the project's
// own VTF writer. Run under xvfb-run by scripts/screenshots.sh (the view needs OpenGL, which a
// virtual display's Mesa has).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSlider>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "modeldiff/ModelDiff.h"
#include "modelview/DiffHighlights.h"
#include "modelview/ModelScene.h"
#include "textures/VtfWriter.h"

#include "modelview/ui/ModelCompareWindow.h"
#include "modelview/ui/ModelViewWidget.h"
#include "modelview/ui/ModelViewWindow.h"
#include "support/SaveScreenshot.h"

namespace {

void Settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
}

// A picture per material: bands of the material's own hue with a grid, so the texture
// coordinates show on the model.
kw::vtf::RgbaImage Pattern(size_t material) {
  kw::vtf::RgbaImage image;
  image.width = image.height = 256;
  const double hue = static_cast<double>(material) * 0.618;
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) {
      const bool grid = x % 32 < 2 || y % 32 < 2;
      const double band = 0.55 + 0.45 * ((x / 32 + y / 32) % 2);
      for (int c = 0; c < 3; ++c) {
        const double wave = 0.5 + 0.5 * std::cos(6.283 * (hue + c / 3.0));
        image.pixels.push_back(grid ? uint8_t{30} : static_cast<uint8_t>(40 + 200 * wave * band));
      }
      image.pixels.push_back(255);
    }
  return image;
}

void MakeTexturedGame(const kw::ModelScene& scene, const std::filesystem::path& game) {
  const std::vector<std::string> folders = scene.MaterialFolders();
  std::string folder = folders.empty() ? std::string() : folders.front();
  for (char& c : folder)
    if (c == '\\') c = '/';
  const std::vector<std::string> names = scene.MaterialNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::filesystem::path base = game / "materials" / folder / names[i];
    std::filesystem::create_directories(base.parent_path());
    kw::Result<std::vector<uint8_t>> vtf = kw::vtf::WriteVtf({Pattern(i)}, {});
    if (!vtf) continue;
    std::ofstream(base.string() + ".vtf", std::ios::binary)
        .write(reinterpret_cast<const char*>(vtf->data()),
               static_cast<std::streamsize>(vtf->size()));
    const std::string relative = (std::filesystem::path(folder) / names[i]).generic_string();
    std::ofstream(base.string() + ".vmt")
        << "\"VertexLitGeneric\"\n{\n  \"$basetexture\" \"" << relative << "\"\n}\n";
  }
}

int TexturedPicture(const QDir& out, const char* mdl, const char* game) {
  kw::Result<kw::ModelScene> scene = kw::ModelScene::Open(mdl);
  if (!scene) {
    std::fprintf(stderr, "%s\n", scene.error().c_str());
    return 1;
  }
  MakeTexturedGame(*scene, game);
  auto* window = new kw::ModelViewWindow();
  window->SetGameFolder(game);
  window->Open(mdl);
  window->resize(1100, 700);
  window->show();
  Settle();  // the textures come from a worker thread
  Settle();
  kw::test::SaveScreenshot(window, out, "model-view-textured.png");
  window->close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: modelview_screenshots OUT_DIR MODEL.mdl [SEQUENCE [OTHER.mdl [BONE]]]\n");
    return 2;
  }
  const QDir out(argv[1]);
  if (const char* game = std::getenv("KW_SCREENSHOT_GAME"))
    return TexturedPicture(out, argv[2], game);
  auto* window = new kw::ModelViewWindow();
  if (!window->Open(argv[2])) std::fprintf(stderr, "the model did not open\n");
  window->resize(1100, 700);
  window->show();
  Settle();
  kw::test::SaveScreenshot(window, out, "model-view.png");
  const char* overlays[][2] = {{"wireframeCheck", "wireframe"}, {"normalsCheck", "normals"},
                               {"bonesCheck", "bones"},         {"attachmentsCheck", "attachments"},
                               {"hitboxesCheck", "hitboxes"},   {"collisionCheck", "collision"}};
  for (const auto& [check, name] : overlays) {
    auto* box = window->findChild<QCheckBox*>(check);
    box->setChecked(true);
    Settle();
    kw::test::SaveScreenshot(window, out, QString("model-view-%1.png").arg(name));
    box->setChecked(false);
  }
  if (argc > 3 && argv[3][0] != '\0') {
    auto* sequences = window->findChild<QComboBox*>("sequenceCombo");
    const int index = sequences->findText(argv[3]);
    if (index > 0) {
      sequences->setCurrentIndex(index);
      auto* slider = window->findChild<QSlider*>("frameSlider");
      slider->setValue(slider->maximum() / 2);
      Settle();
      kw::test::SaveScreenshot(window, out, "model-view-sequence.png");
    }
  }
  if (argc > 4) {  // a second model: the two side by side, its first bones highlighted
    auto* compare = new kw::ModelCompareWindow();
    compare->Open(argv[2], argv[4]);
    kw::ComparisonHighlights highlights;
    kw::Result<kw::DiffReport> report = kw::DiffModelFiles(argv[2], argv[4], kw::DiffOptions{});
    if (report) highlights = kw::HighlightsOf(*report);
    if (argc > 5 && argv[5][0] != '\0') highlights.bones.emplace_back(argv[5]);
    compare->SetHighlights(highlights);
    compare->resize(1280, 720);
    compare->show();
    Settle();
    kw::test::SaveScreenshot(compare, out, "model-view-side-by-side.png");
    compare->close();
  }
  if (!window->View()->GlProblem().empty())
    std::fprintf(stderr, "%s\n", window->View()->GlProblem().c_str());
  window->close();
  return 0;
}
