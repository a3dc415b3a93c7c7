// OpenArchive: the file, its kind, and the opener of its data files.
#include "archives/OpenArchive.h"

#include <cstdio>
#include <cstring>

#include "archives/FileSource.h"
#include "archives/GmaReader.h"
#include "archives/VpkReader.h"
#include "archives/VpkRecords.h"
#include "common/Paths.h"

namespace kw {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         EqualsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

// "name_123.vpk": a data file, which has no directory of its own.
bool IsDataFileName(std::string_view name) {
  if (name.size() < 8 || !EndsWithIgnoringCase(name, ".vpk")) return false;
  std::string_view stem = name.substr(0, name.size() - 4);
  if (stem.size() < 4 || stem[stem.size() - 4] != '_') return false;
  for (char c : stem.substr(stem.size() - 3))
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string PartPathOf(const std::string& directoryPath, int part) {
  if (!EndsWithIgnoringCase(directoryPath, "_dir.vpk")) return {};
  char number[16];
  std::snprintf(number, sizeof number, "_%03d", part);
  const std::string extension = directoryPath.substr(directoryPath.size() - 4);
  return directoryPath.substr(0, directoryPath.size() - 8) + number + extension;
}

Result<Archive> OpenArchive(const std::string& path) {
  const std::string name(FileNamePart(path));
  Result<std::shared_ptr<FileSource>> file = FileSource::Open(path, name);
  if (!file) return file.failure();
  uint8_t first[4] = {};
  if ((*file)->Size() >= 4) {
    if (Status s = (*file)->ReadAt(0, first); !s) return s.failure();
  }
  if (std::memcmp(first, "GMAD", 4) == 0) return ReadGma(*file);
  uint32_t signature = 0;
  std::memcpy(&signature, first, sizeof signature);
  if (signature != vpk::kSignature) {
    if (IsDataFileName(name))
      return Fail(ErrorKind::Refused,
                  name +
                      " is a data file of a multi-part VPK, which has no directory of its "
                      "own: open the _dir.vpk beside it");
    return Fail(ErrorKind::Damaged, name + ": not a VPK or GMA archive");
  }
  PartOpener parts;
  if (!PartPathOf(path, 0).empty()) {
    parts = [path](int part) -> Result<std::shared_ptr<ByteSource>> {
      const std::string partPath = PartPathOf(path, part);
      Result<std::shared_ptr<FileSource>> opened =
          FileSource::Open(partPath, std::string(FileNamePart(partPath)));
      if (!opened) return opened.failure();
      return std::shared_ptr<ByteSource>(*opened);
    };
  }
  return ReadVpk(*file, std::move(parts));
}

}  // namespace kw
