// MeshPlan: the mesh export as one walk over the model plans it — every body part in order, the
// SMD of each of its models at each level of detail, and where the walk had to end (a record it
// cannot read). The walk gives every file its name from the job's table in the order the QC
// names them (a body group's models first, then each model's levels), so that a clash is settled
// the same way whatever the number of threads. The export carries the plan out, each file on the
// job's thread or written ahead by a helper; the model is walked once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TextWriter.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/format/ModelRecords.h"
#include "decompiler/format/StripFile.h"
#include "decompiler/mesh/SmdMeshWriter.h"

namespace kw {

struct DecompileContext;

// One reference or LOD SMD.
struct PlannedMeshFile {
  int64_t modelIndex = 0;  // in its body part
  Rec<ModelRecord> model;
  Rec<StripLodRecord> lod;
  int level = 0;
  std::string file;      // its name, from the job's table
  std::string fullFile;  // the name of the model's level 0 (a LOD's "$lod" line names both)
  uint64_t corners = 0;  // the triangle corners of its strips: the size of its work
  // Made by a helper that writes it ahead:
  std::unique_ptr<TextWriter> writer;  // none when the file could not be created
  MeshWriteResult result;
};

struct PlannedBodyPart {
  std::string name;
  // A body part of several models is a body group: one "studio" line per model, "blank" for a
  // model without meshes (its file is "").
  bool group = false;
  std::vector<std::string> groupFiles;
  std::vector<size_t> files;  // into MeshPlan::files, in the order they are written
  // The walk ended inside this body part, after its files: why.
  std::optional<std::string> damage;
};

struct MeshPlan {
  std::vector<PlannedBodyPart> bodyParts;
  std::vector<PlannedMeshFile> files;
  // The walk ended after the body parts above, before the next: why.
  std::optional<std::string> damage;
};

// Walks the body parts of a model whose strip file version is known.
MeshPlan PlanMeshes(DecompileContext& context);

}  // namespace kw
