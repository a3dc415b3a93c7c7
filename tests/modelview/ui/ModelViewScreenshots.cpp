// modelview_screenshots OUT_DIR MODEL.mdl [SEQUENCE [OTHER.mdl [BONE]]]: pictures of the model
// view window, one per overlay ("model-view-<overlay>.png"), one mid-way through SEQUENCE (when
// not empty), and MODEL beside OTHER in the side-by-side window with BONE highlighted. Run under
// xvfb-run by scripts/screenshots.sh (the view needs OpenGL, which a virtual display's Mesa has).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSlider>
#include <QThread>
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: modelview_screenshots OUT_DIR MODEL.mdl [SEQUENCE [OTHER.mdl [BONE]]]\n");
    return 2;
  }
  const QDir out(argv[1]);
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
    compare->SetHighlights({{argc > 5 ? argv[5] : ""}});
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
