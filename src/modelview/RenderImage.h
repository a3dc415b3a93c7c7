// One picture of a model, drawn off-screen: what `kilnworks render` and `kilnworks thumbnail`
// write. The model is framed whole (as posed) at the asked angles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "modelview/ModelScene.h"
#include "modelview/OrbitCamera.h"
#include "modelview/TextureProvider.h"

namespace kw {

struct RenderRequest {
  int width = 512;
  int height = 512;
  std::string sequence;  // empty: the bind pose
  int frame = 0;
  int skin = 0;
  float yawDegrees = -60.0f;  // from the front left of a character (which faces -y)
  float pitchDegrees = 15.0f;
  bool mask = false;  // the coverage mask: covered pixels white, the rest black
};

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// Poses the scene as asked (skin, sequence frame); an unknown sequence name is an error.
Status PoseForRequest(ModelScene& scene, const RenderRequest& request);
// The camera the picture is taken with, for the scene as posed.
OrbitCamera RenderCamera(const ModelScene& scene, const RenderRequest& request);
Result<RgbaPicture> RenderPicture(ModelScene& scene, const RenderRequest& request,
                                  TextureProvider& textures);

// Texture per texture record of the scene's model, from the provider (nothing: the checker).
std::vector<std::optional<TextureImage>> SceneTextures(const ModelScene& scene,
                                                       TextureProvider& textures);

}  // namespace kw
