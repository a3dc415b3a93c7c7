// Draws a model scene with OpenGL 3.3 core in whatever context is current: the shaded model
// with its base textures (the checker where none is found), a flat coverage mask, a wireframe
// over the model, and overlay line segments. Holds its GL objects; Release() frees them and must
// run while the context that made them is current.
#pragma once

#include <optional>
#include <vector>

#include "common/Result.h"
#include "modelview/OrbitCamera.h"
#include "modelview/Overlays.h"
#include "modelview/SceneGeometry.h"
#include "modelview/Skinning.h"
#include "modelview/TextureProvider.h"
#include "modelview/gl/GlApi.h"

namespace kw {

struct DrawOptions {
  bool mask = false;       // every covered pixel white on black, nothing else drawn
  bool wireframe = false;  // the triangles' edges over the shaded model
  Rgb background{0.18f, 0.19f, 0.21f};
  std::vector<bool> highlightedMeshes;  // per mesh: tinted amber
};

class SceneRenderer {
 public:
  explicit SceneRenderer(const GlApi& gl) : gl_(gl) {}
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  Status Init();
  void Release();

  // The triangles of the scene's choices.
  void SetGeometry(const SceneGeometry& geometry);
  // One texture per texture record of the model (nothing: the checker); kept across geometry.
  void SetTextures(const std::vector<std::optional<TextureImage>>& textures);
  void SetPose(const PosedVertices& posed);
  void SetOverlay(const OverlayLines& lines);

  // Into the framebuffer bound now, over a viewport of width x height.
  void Draw(const OrbitCamera& camera, int width, int height, const DrawOptions& options);

 private:
  unsigned MakeTexture(const TextureImage& image);
  void DrawMeshes(bool textured, const std::vector<bool>& highlighted);

  const GlApi& gl_;
  unsigned meshProgram_ = 0, lineProgram_ = 0;
  unsigned meshArray_ = 0, uvBuffer_ = 0, posedBuffer_ = 0, indexBuffer_ = 0;
  unsigned lineArray_ = 0, lineBuffer_ = 0;
  unsigned checker_ = 0;
  std::vector<unsigned> textures_;  // per texture record; 0: the checker
  std::vector<SceneMesh> meshes_;
  size_t vertexCount_ = 0;
  int lineVertices_ = 0;
};

}  // namespace kw
