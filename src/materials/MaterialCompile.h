// The material compile: one vtex job per list row, in list order, with progress lines for the
// tool-output text. Shared by the Material Compile page and `kilnworks vtex`.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "materials/MaterialSettings.h"
#include "materials/VtexJob.h"

namespace kw {

class Prompts;
class SettingsStore;

// "\\materialsrc\\models\\" + dir with the models prefix, else "\\materialsrc\\" + dir.
std::string MaterialSourceFolder(bool modelsPrefix, std::string_view materialsDir);

// The job of one row: options from the page's values, maps only where their box is ticked (the
// specular map always).
VtexJob MakeVtexJob(const MaterialPageSettings& values, const std::string& baseImage);

struct MaterialCompileResult {
  bool cancelled = false;  // the person declined the empty-directory warning
  int jobs = 0;
  int failedJobs = 0;  // vtex missing or not started, or the base image not convertible
};

using ProgressLine = std::function<void(std::string_view)>;

// Warns about an empty directory (OK goes on), then runs the rows. The settings are stored by
// the caller before this.
MaterialCompileResult RunMaterialCompile(const MaterialPageSettings& values,
                                         const SettingsStore& settings, Prompts& prompts,
                                         VtexLogView& view, const ProgressLine& progress);

}  // namespace kw
