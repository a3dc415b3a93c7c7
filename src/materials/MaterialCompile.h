// The material compile: one vtex job per list row, in list order, with progress lines in the
// job's log. Shared by the Material Compile page and `kilnworks vtex`.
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

// The empty-directory warning, asked before the job starts: false when the person cancels.
bool ConfirmMaterialDirectory(const MaterialPageSettings& values, Prompts& prompts);

// The compile over the list rows as one job's work: the progress lines ("Material Output Dir:",
// "Running VTEX on", "VTEX COMPLETED !", JobControl::Progress) and each row's log with its verdict
// line go to the job's log; a stop is honoured between rows. The verdict: every row compiled, or
// the failed ones.
JobWork MaterialCompileWork(MaterialPageSettings values, VtexTool tool);

}  // namespace kw
