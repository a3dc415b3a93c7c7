// Where the QC of a model project is written, and how its $body names the reference SMD. The QC
// lies beside the reference SMD when that is inside the project's folder; a reference elsewhere
// (a "../../x.smd", a device such as /dev/zero) never decides where a file is written: the QC then
// goes into the project's folder and its $body names the reference by its whole path.
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"

namespace kw {

struct QcDestination {
  std::string qcPath;
  std::string bodyFile;  // what $body (and every LOD's replacemodel) names
  std::string note;      // set when the QC is not beside the reference SMD, saying where it is
};

// referencePath: the reference SMD as the compiler will read it (relative ones already taken from
// the project's folder); referenceText: as the project holds it; projectFile: the .sc, or empty
// for a project never saved (the QC then always goes beside the reference). Refuses a reference
// that exists but is no regular file.
Result<QcDestination> ChooseQcDestination(const std::string& referencePath,
                                          std::string_view referenceText,
                                          const std::string& projectFile);

}  // namespace kw
