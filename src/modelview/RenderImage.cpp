#include "modelview/RenderImage.h"

#include "modelview/gl/OffscreenGl.h"
#include "modelview/gl/SceneRenderer.h"

namespace kw {

Status PoseForRequest(ModelScene& scene, const RenderRequest& request) {
  if (request.skin < 0 || request.skin >= scene.SkinFamilies())
    return Fail(ErrorKind::Refused, "the model has no skin " + std::to_string(request.skin) +
                                        " (it has " + std::to_string(scene.SkinFamilies()) + ")");
  SceneChoices choices = scene.Choices();
  choices.skin = request.skin;
  scene.SetChoices(choices);
  if (request.sequence.empty()) {
    scene.SetFrame(-1, 0);
    return Ok();
  }
  const int sequence = scene.SequenceIndex(request.sequence);
  if (sequence < 0)
    return Fail(ErrorKind::Refused, "the model has no sequence \"" + request.sequence + "\"");
  const int frames = scene.Sequences()[static_cast<size_t>(sequence)].frameCount;
  if (request.frame < 0 || request.frame >= frames)
    return Fail(ErrorKind::Refused, "sequence \"" + request.sequence + "\" has frames 0 to " +
                                        std::to_string(frames - 1));
  scene.SetFrame(sequence, request.frame);
  return Ok();
}

OrbitCamera RenderCamera(const ModelScene& scene, const RenderRequest& request) {
  OrbitCamera camera;
  camera.yawDegrees = request.yawDegrees;
  camera.pitchDegrees = request.pitchDegrees;
  camera.Frame(scene.PosedBounds(),
               static_cast<float>(request.width) / static_cast<float>(request.height));
  return camera;
}

std::vector<std::optional<TextureImage>> SceneTextures(const ModelScene& scene,
                                                       TextureProvider& textures) {
  std::vector<std::optional<TextureImage>> images;
  const std::vector<std::string> folders = scene.MaterialFolders();
  for (const std::string& name : scene.MaterialNames())
    images.push_back(textures.BaseTexture(name, folders));
  return images;
}

Result<RgbaPicture> RenderPicture(ModelScene& scene, const RenderRequest& request,
                                  TextureProvider& textures) {
  if (Status posed = PoseForRequest(scene, request); !posed) return posed.failure();
  if (scene.Geometry().indices.empty()) {
    const std::string& why = scene.Geometry().problem;
    return Fail(ErrorKind::Refused,
                "the model has no triangles to draw" + (why.empty() ? "" : " (" + why + ")"));
  }
  Result<std::unique_ptr<OffscreenGl>> gl = OffscreenGl::Create(request.width, request.height);
  if (!gl) return gl.failure();
  SceneRenderer renderer((*gl)->Api());
  if (Status s = renderer.Init(); !s) return s.failure();
  renderer.SetGeometry(scene.Geometry());
  if (!request.mask) renderer.SetTextures(SceneTextures(scene, textures));
  renderer.SetPose(scene.Posed());
  DrawOptions options;
  options.mask = request.mask;
  renderer.Draw(RenderCamera(scene, request), request.width, request.height, options);
  RgbaPicture picture{request.width, request.height, (*gl)->ReadPixels()};
  renderer.Release();
  return picture;
}

}  // namespace kw
