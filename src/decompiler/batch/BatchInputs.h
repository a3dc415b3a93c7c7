// The models of a batch decompile, from what a person names: `.mdl` files, folders (searched
// below for `.mdl` files) and VPK or GMA archives. An argument after a folder or an archive that
// is no file of the disk is a pattern (see archives/EntryGlob.h) choosing among its models:
// `hl2_misc_dir.vpk 'models/props_c17/*'`. Each model gets a folder of its own under the output
// folder that mirrors its path inside the folder or archive it came from
// (`models/props_c17/oildrum001`); a `.mdl` named alone gets one after its base name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decompiler/loader/ModelFileSource.h"

namespace kw {

struct BatchModel {
  std::string name;     // as messages show it: the path inside its folder or archive
  std::string source;   // the folder or archive it came from; empty for a .mdl named alone
  std::string mdlPath;  // the path its files are read by
  std::shared_ptr<const ModelFileSource> files;
  std::string folder;      // its output folder, relative to the batch's, '/' between parts
  int64_t inputBytes = 0;  // its .mdl and the companions found beside it
  std::string refused;     // why it is not decompiled (empty when it is)
};

struct BatchInputs {
  std::vector<BatchModel> models;
  // Arguments that gave no model: a path that does not exist, a pattern that took nothing.
  std::vector<std::string> problems;
};

// True for a folder or a VPK/GMA file: what makes a decompile a batch.
bool IsBatchSource(const std::string& argument);

BatchInputs ExpandBatchInputs(const std::vector<std::string>& arguments);

// The companion paths of a model that a decompile may read: vertex, strip, block and collision
// files (each as the source finds it, in any letter case).
std::vector<std::string> FindCompanions(const ModelFileSource& files, const std::string& mdlPath);

}  // namespace kw
