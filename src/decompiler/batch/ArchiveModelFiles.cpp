#include "decompiler/batch/ArchiveModelFiles.h"

namespace kw {

std::optional<std::string> ArchiveModelFiles::Find(const std::string& path) const {
  const ArchiveEntry* entry = archive_->Find(path);
  if (!entry) return std::nullopt;
  return entry->path;
}

Result<std::vector<uint8_t>> ArchiveModelFiles::Read(const std::string& path) const {
  const ArchiveEntry* entry = archive_->Find(path);
  if (!entry) return Fail(ErrorKind::NotFound, "Unable to open " + path);
  return archive_->Read(*entry);
}

std::optional<int64_t> ArchiveModelFiles::SizeOf(const std::string& path) const {
  const ArchiveEntry* entry = archive_->Find(path);
  if (!entry) return std::nullopt;
  return entry->Size();
}

}  // namespace kw
