// The model diff: reads two compiled models (each with its .vvd, .vtx, .ani and .phy) through
// the decompiler's loader and compares what they mean, property by property.
#pragma once

#include <string>

#include "common/Result.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/phy/CollisionModel.h"
#include "modeldiff/DiffOptions.h"
#include "modeldiff/DiffReport.h"

namespace kw {

// A model with what goes beside it, as the diff reads it.
struct DiffInput {
  LoadedModel model;
  std::optional<CollisionModel> collision;  // nothing when the model has no .phy
  std::string collisionProblem;             // a .phy that is there but cannot be read
};

// The model at mdlPath and its collision model (<path without .mdl>.phy).
Result<DiffInput> LoadDiffInput(const std::string& mdlPath);

DiffReport DiffModels(const DiffInput& a, const DiffInput& b, const DiffOptions& options);

// Loads both and compares them; the error names the model that cannot be read.
Result<DiffReport> DiffModelFiles(const std::string& pathA, const std::string& pathB,
                                  const DiffOptions& options);

}  // namespace kw
