// The vtex settings file of a normal map.
#include "materials/NormalMapSettings.h"

#include <optional>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/TextWriter.h"

namespace kw {

// The folder is split off first, so that only a dot in the file name can count as the start of an
// extension: "wall.v2/brick_n.tga" gives "wall.v2/brick_n.txt".
std::string VtexSettingsFileOf(std::string_view tgaPath) {
  std::string_view name = FileNamePart(tgaPath);
  std::string_view folder = tgaPath.substr(0, tgaPath.size() - name.size());
  std::string path(folder);
  path += StripExtension(name);
  return path + ".txt";
}

bool WriteNormalMapSettings(std::string_view normalTgaPath, std::string& log) {
  if (normalTgaPath.empty()) return false;
  std::string settingsFile = VtexSettingsFileOf(normalTgaPath);
  // An existing file counts as success without being opened, so true does not promise that it
  // holds "normal 1".
  if (std::optional<std::string> existing = FindFileIgnoringCase(settingsFile)) {
    log += StrPrintf("Keeping the vtex settings in %s\r\n", existing->c_str());
    return true;
  }
  if (Status written = WriteFileAtomically(settingsFile, "normal 1\r\n"); !written) {
    log += "ERROR: " + written.error() + "\r\n";
    return false;
  }
  log += StrPrintf("Writing %s with \"normal 1\"\r\n", settingsFile.c_str());
  return true;
}

}  // namespace kw
