// The two paths the decompiled QC opens with: "$cd", the folder the compiler reads the QC's files
// from, and "$modelname", where the compiler writes the model under the game's models/ folder.
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"

namespace kw {

// The output folder as "$cd" names it: absolute, since the compiler resolves a relative one
// against the QC's own folder, where the files are not. Fails (naming the folder) when the
// folder's path holds a double quote or a control character such as a line break: a quoted QC
// word cannot hold either, and the QC's quotes would no longer pair.
Result<std::string> QcFolderOf(const std::string& outputDirectory);

struct QcModelName {
  std::string name;      // as "$modelname" is to name it
  bool changed = false;  // the stored name had to change
};

// The model's stored name kept inside the game's models/ folder: a drive, a leading separator
// and "." and ".." parts are dropped (the compiler would write beside the game folder, or
// anywhere). A name with nothing left takes the model file's own name.
QcModelName QcModelNameOf(std::string_view stored, std::string_view mdlPath);

// The log line of a model name that had to change.
std::string ModelNameChangeLine(std::string_view stored, std::string_view written);

}  // namespace kw
