#include "decompiler/output/DecompileOutcome.h"

namespace kw {

std::string DecompileOutcome::FailureText() const {
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (meshesMissing) add("the meshes were missing (the vertex files could not be loaded)");
  if (skippedRecords > 0) add(std::to_string(skippedRecords) + " damaged record(s) skipped");
  if (filesNotWritten > 0) add(std::to_string(filesNotWritten) + " file(s) not written");
  return text;
}

}  // namespace kw
