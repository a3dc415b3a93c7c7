// DecompileOutcome: what one decompile job ran into, by kind. A record the files state but that
// cannot be read, or a file that could not be written, leaves the output incomplete and fails the
// job; a note (a choice the writer made, such as a rule the QC has no form for) is logged and
// counted, and never fails it. A model whose vertex files are missing still gives its QC,
// skeleton and animations, and fails for the meshes it lacks.
#pragma once

#include <string>

namespace kw {

struct DecompileOutcome {
  int skippedRecords = 0;      // damaged or unreadable records left out
  int filesNotWritten = 0;     // files that could not be created, written or closed
  int notes = 0;               // decisions named in the log
  bool meshesMissing = false;  // the vertex files are missing: no mesh was written

  bool Failed() const { return skippedRecords > 0 || filesNotWritten > 0 || meshesMissing; }
  int Failures() const { return skippedRecords + filesNotWritten; }
  // "2 damaged record(s) skipped, 1 file(s) not written", "the meshes were missing", ...; empty
  // when nothing failed.
  std::string FailureText() const;
};

}  // namespace kw
