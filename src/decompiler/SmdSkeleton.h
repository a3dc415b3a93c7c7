// The skeleton part every SMD of a model starts with, shared by the mesh and the flex writers:
// "nodes" with one line per bone and the bones' rest pose ("  %d %2.6f ..." per bone) without
// the "time" line. Each is appended to `out`.
#pragma once

#include <string>

#include "common/Result.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

Status AppendBoneNodes(const LoadedModel& model, std::string& out);
Status AppendRestPose(const LoadedModel& model, std::string& out);

}  // namespace kw
