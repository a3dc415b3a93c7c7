// modelview_bench [MODELS_DIR [GAME_DIR]]: prints, for every shared model, the time to open it in
// the view beyond reading its files (the scene built from the images in memory, then its upload and
// first frame at 1280x720), the playback frame time of the largest model (decode, skin, upload,
// draw, finish) and the whole-process time of `kilnworks render` on it. Goals: open <= 100 ms,
// playback <= 16.7 ms (60 frames a second), render <= 0.5 s. With GAME_DIR the base textures come
// from that game folder (the view decodes them on a worker: their time is printed apart) and
// the render is given `--game GAME_DIR`.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decompiler/loader/ModelFiles.h"
#include "modelview/GameTextures.h"
#include "modelview/ModelScene.h"
#include "modelview/RenderImage.h"
#include "modelview/gl/OffscreenGl.h"
#include "modelview/gl/SceneRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

std::vector<std::string> Models(const std::string& root) {
  std::vector<std::string> models;
  if (!std::filesystem::is_directory(root)) return models;
  for (const auto& folder : std::filesystem::directory_iterator(root))
    if (folder.is_directory())
      for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        if (file.path().extension() == ".mdl") models.push_back(file.path().string());
  std::sort(models.begin(), models.end());
  return models;
}

std::string Sibling(const std::string& mdl, const std::string& extension) {
  return mdl.substr(0, mdl.size() - 4) + extension;
}

// The files read into memory: what "reading it" costs, kept out of the figure.
kw::ModelImages ReadImages(const std::string& mdl) {
  kw::ModelImages images;
  images.mdlPath = mdl;
  images.model = *kw::LoadFileImage(mdl);
  kw::Result<std::string> strip = kw::FindStripFile(mdl);
  if (strip) {
    images.stripPath = *strip;
    images.strip = *kw::LoadFileImage(*strip);
  }
  kw::Result<std::vector<uint8_t>> vertex = kw::LoadFileImage(kw::VertexFileName(mdl));
  if (vertex) images.vertex = std::move(*vertex);
  return images;
}

constexpr int kWidth = 1280, kHeight = 720;

std::string gGame;  // where textures come from; empty: the checker

std::unique_ptr<kw::TextureProvider> Textures() {
  if (gGame.empty()) return std::make_unique<kw::CheckerTextures>();
  return std::make_unique<kw::GameTextures>(gGame);
}

struct OpenFigures {
  double scene = 0, upload = 0, textures = 0;
  size_t triangles = 0, found = 0;
};

OpenFigures TimeOpen(const std::string& mdl, kw::OffscreenGl& gl) {
  OpenFigures f;
  kw::ModelImages images = ReadImages(mdl);
  const Clock::time_point start = Clock::now();
  kw::Result<kw::LoadedModel> model = kw::MakeLoadedModel(std::move(images));
  if (!model) return f;
  kw::Result<kw::ModelScene> scene = kw::ModelScene::FromLoaded(std::move(*model));
  if (!scene) return f;
  f.scene = Ms(start);
  f.triangles = scene->Geometry().indices.size() / 3;
  const Clock::time_point upload = Clock::now();
  kw::SceneRenderer renderer(gl.Api());
  (void)renderer.Init();
  renderer.SetGeometry(scene->Geometry());
  renderer.SetPose(scene->Posed());
  kw::OrbitCamera camera;
  camera.Frame(scene->PosedBounds(), static_cast<float>(kWidth) / kHeight);
  renderer.Draw(camera, kWidth, kHeight, {});
  gl.Api().Finish();
  f.upload = Ms(upload);
  const Clock::time_point decode = Clock::now();
  std::vector<std::optional<kw::TextureImage>> pictures = kw::SceneTextures(*scene, *Textures());
  renderer.SetTextures(pictures);
  renderer.Draw(camera, kWidth, kHeight, {});
  gl.Api().Finish();
  f.textures = Ms(decode);
  for (const std::optional<kw::TextureImage>& image : pictures) f.found += image ? 1 : 0;
  renderer.Release();
  return f;
}

void TimePlayback(const std::string& mdl, kw::OffscreenGl& gl) {
  kw::Result<kw::ModelScene> scene = kw::ModelScene::Open(mdl);
  if (!scene) return;
  int sequence = -1;
  for (size_t s = 0; s < scene->Sequences().size(); ++s)
    if (sequence < 0 || scene->Sequences()[s].frameCount >
                            scene->Sequences()[static_cast<size_t>(sequence)].frameCount)
      sequence = static_cast<int>(s);
  kw::SceneRenderer renderer(gl.Api());
  (void)renderer.Init();
  renderer.SetGeometry(scene->Geometry());
  renderer.SetTextures(kw::SceneTextures(*scene, *Textures()));
  kw::OrbitCamera camera;
  camera.Frame(scene->PosedBounds(), static_cast<float>(kWidth) / kHeight);
  constexpr int kFrames = 120;
  double pose = 0, draw = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    const Clock::time_point a = Clock::now();
    scene->SetFrame(sequence, i);
    pose += Ms(a);
    const Clock::time_point b = Clock::now();
    renderer.SetPose(scene->Posed());
    renderer.Draw(camera, kWidth, kHeight, {});
    gl.Api().Finish();
    draw += Ms(b);
  }
  const double each = Ms(start) / kFrames;
  std::printf("playback %s, sequence %s (%d frames), %zu triangles, %dx%d:\n",
              std::filesystem::path(mdl).filename().c_str(),
              sequence >= 0 ? scene->Sequences()[static_cast<size_t>(sequence)].name.c_str()
                            : "(bind pose)",
              sequence >= 0 ? scene->Sequences()[static_cast<size_t>(sequence)].frameCount : 1,
              scene->Geometry().indices.size() / 3, kWidth, kHeight);
  std::printf(
      "  %.2f ms a frame (%.0f frames a second): pose and skin %.2f ms, upload and draw "
      "%.2f ms; goal 16.7 ms\n",
      each, 1000.0 / each, pose / kFrames, draw / kFrames);
  renderer.Release();
}

double RunRender(const std::string& mdl, const std::string& out) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (gGame.empty())
      execl(KW_KILNWORKS_BINARY, KW_KILNWORKS_BINARY, "render", mdl.c_str(), "-o", out.c_str(),
            static_cast<char*>(nullptr));
    else
      execl(KW_KILNWORKS_BINARY, KW_KILNWORKS_BINARY, "render", mdl.c_str(), "-o", out.c_str(),
            "--game", gGame.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ms(start) : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : KW_SHARED_MODELS_DEFAULT;
  if (argc > 2) gGame = argv[2];
  const std::vector<std::string> models = Models(root);
  if (models.empty()) {
    std::printf("no models in %s\n", root.c_str());
    return 1;
  }
  kw::Result<std::unique_ptr<kw::OffscreenGl>> gl = kw::OffscreenGl::Create(kWidth, kHeight);
  if (!gl) {
    std::printf("%s\n", gl.error().c_str());
    return 1;
  }
  std::printf("renderer: %s\n", reinterpret_cast<const char*>((*gl)->Api().GetString(GL_RENDERER)));
  std::string largest;
  uintmax_t largestSize = 0;
  std::printf("open beyond reading (scene + upload and first frame at %dx%d); goal 100 ms:\n",
              kWidth, kHeight);
  for (const std::string& mdl : models) {
    TimeOpen(mdl, **gl);  // warm caches and the shader compiler
    const OpenFigures f = TimeOpen(mdl, **gl);
    std::printf(
        "  %-28s %7zu triangles  %6.1f ms  (scene %.1f, GL %.1f); textures on the worker %.1f ms "
        "(%zu found)\n",
        std::filesystem::path(mdl).filename().c_str(), f.triangles, f.scene + f.upload, f.scene,
        f.upload, f.textures, f.found);
    const uintmax_t size = std::filesystem::file_size(Sibling(mdl, ".vvd"));
    if (size > largestSize) {
      largestSize = size;
      largest = mdl;
    }
  }
  TimePlayback(largest, **gl);
  const std::string out = (std::filesystem::temp_directory_path() / "modelview_bench.png").string();
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) runs.push_back(RunRender(largest, out));
  std::filesystem::remove(out);
  std::sort(runs.begin(), runs.end());
  std::printf(
      "kilnworks render %s (512x512), whole process: median %.0f ms, best %.0f ms of %zu; "
      "goal 500 ms\n",
      std::filesystem::path(largest).filename().c_str(), runs[runs.size() / 2], runs[0],
      runs.size());
  return 0;
}
