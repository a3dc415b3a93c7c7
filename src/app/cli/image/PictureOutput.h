// Writing a rendered model picture, shared by `render` and `thumbnail`: opens the model, renders
// it off-screen and writes the picture in the format of OUT's extension (through a temporary
// beside it, so a failed write leaves no half picture). Errors go to stderr with the path.
#pragma once

#include <string>

#include "modelview/RenderImage.h"

namespace kw::cli {

// Base textures come from `gameFolder` (empty: the checker for every material).
bool RenderModelPicture(const std::string& model, const std::string& output,
                        const RenderRequest& request, const std::string& gameFolder = {});

}  // namespace kw::cli
