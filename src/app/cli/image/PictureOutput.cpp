#include "app/cli/image/PictureOutput.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <memory>

#include "modelview/GameTextures.h"
#include "modelview/ModelScene.h"
#include "modelview/TextureProvider.h"

namespace kw::cli {

bool RenderModelPicture(const std::string& model, const std::string& output,
                        const RenderRequest& request, const std::string& gameFolder) {
  Result<ModelScene> scene = ModelScene::Open(model);
  if (!scene) {
    std::fprintf(stderr, "%s: %s\n", model.c_str(), scene.error().c_str());
    return false;
  }
  for (const std::string& problem : scene->Problems())
    std::fprintf(stderr, "%s: %s (shown without it)\n", model.c_str(), problem.c_str());
  std::unique_ptr<TextureProvider> textures;
  if (gameFolder.empty())
    textures = std::make_unique<CheckerTextures>();
  else
    textures = std::make_unique<GameTextures>(gameFolder);
  Result<RgbaPicture> picture = RenderPicture(*scene, request, *textures);
  if (!picture) {
    std::fprintf(stderr, "%s: %s\n", model.c_str(), picture.error().c_str());
    return false;
  }
  QImage image(picture->rgba.data(), picture->width, picture->height, picture->width * 4,
               QImage::Format_RGBA8888);
  if (request.mask) image = image.convertToFormat(QImage::Format_Grayscale8);
  const QString path = QString::fromStdString(output);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, nullptr) || !file.commit()) {
    std::fprintf(stderr, "%s: cannot write the picture (%s)\n", output.c_str(),
                 file.errorString().toStdString().c_str());
    return false;
  }
  return true;
}

}  // namespace kw::cli
