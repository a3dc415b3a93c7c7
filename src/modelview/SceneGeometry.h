// The triangles a view draws for one set of choices: one level of detail of the chosen model of
// every body part, their vertices as the vertex file holds them (bind pose, model space) and
// each mesh's material after the skin family's table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "decompiler/format/VertexFile.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

struct SceneChoices {
  int lod = 0;                  // lowered to the last level the strip file holds
  int skin = 0;                 // skin family; one outside the table gives family 0
  std::vector<int> bodyGroups;  // the model of each body part; missing entries take model 0
};

struct SceneMesh {
  int texture = -1;    // the texture record after the skin table; -1 when there is none
  uint32_t first = 0;  // first index of the mesh in SceneGeometry::indices
  uint32_t count = 0;  // indices (three per triangle)
  int bodyPart = -1;   // the body part and its model the mesh belongs to
  int model = -1;
};

struct SceneGeometry {
  std::vector<StudioVertex> vertices;  // bind pose
  std::vector<uint32_t> indices;       // triangle lists into vertices
  std::vector<SceneMesh> meshes;
  // What could not be read (a damaged table, a missing vertex file): the geometry holds what
  // came before it, so a damaged model still shows its sound part.
  std::string problem;
};

// One level of detail's triangles. Never fails: a model without body parts or without its
// vertex file gives no triangles and says why in `problem`.
SceneGeometry BuildSceneGeometry(const LoadedModel& model, const SceneChoices& choices);

// The number of strip levels the model's first model holds (at least 1).
int LevelCount(const LoadedModel& model);

}  // namespace kw
