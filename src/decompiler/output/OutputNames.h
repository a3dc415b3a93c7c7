// OutputNames: the one table of the names a decompile job writes. Every output file (the QC, each
// mesh and LOD SMD, each animation SMD, the delta reference, the VTAs, the collision SMD) takes its
// name here, so no two records of the model end up in one file: a name already taken, compared
// without regard to letter case (the folder must also work on Windows), gets "_2", "_3", ...
// before its extension, and a name that is empty once made safe for the folder gets the
// generated one the writer offers. Every file lies in the output folder itself: a name that is a
// path ("C:\\models\\led3.smd", "walk/run") keeps its last part only, so that no folder is made
// or passed through below the output folder (a link planted there is never followed). The one
// exception is a file whose base name the compiler reads (a prop's collision SMD named like the
// mesh): FileInFolderFor puts it in a folder the job makes itself, never through a link. A name
// keeps one extension: "body.dmx.smd" is written "body.smd". The "$animation" names of the QC
// share the same scheme in a table of their own, since the compiler refuses a second
// "$animation" of one name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kw {

class OutputNames {
 public:
  // The file for the record `key`: the first call decides it from `wanted` (a name from the
  // model, made a file name of the output folder by OwnFileName), or `generated` when nothing of
  // `wanted` is left; later calls with the same key give the same name. Never empty, never a
  // path.
  const std::string& FileFor(const std::string& key, std::string_view wanted,
                             std::string_view generated);
  // The same in a folder of the output folder: "<folder>/<name>", the name made as FileFor makes
  // it and unique within that folder. For a file whose base name the compiler reads.
  const std::string& FileInFolderFor(const std::string& key, std::string_view folder,
                                     std::string_view wanted, std::string_view generated);
  // The name a record got, or nullptr when it has none yet.
  const std::string* Find(const std::string& key) const;

  // A unique "$animation" name for `key` (same rules, without folders or extensions).
  const std::string& AnimationNameFor(const std::string& key, std::string_view wanted,
                                      std::string_view generated);

 private:
  struct Space {
    std::map<std::string, std::string> byKey;
    std::set<std::string> taken;  // folded names of the files (or plain names)
  };
  static const std::string& Claim(Space& space, const std::string& key, const std::string& name);

  Space files_space_;
  Space animations_space_;
};

// The name with ASCII letters made lower case: how two names are compared.
std::string FoldedName(std::string_view name);

// A name from the model as a file name of the output folder: its part after the last "/" or
// "\\", a character Windows refuses in file names ("<>:|?*", control characters, the double
// quote) made "_", and the extensions of model sources (".smd", ".dmx", ".vta", ".qc", ".mdl",
// ...) before its own extension dropped. Empty when nothing is left ("", ".", "..", "a/").
std::string OwnFileName(std::string_view wanted);

}  // namespace kw
